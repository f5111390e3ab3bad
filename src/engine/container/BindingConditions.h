#pragma once

#include "engine/container/TypeKey.h"
#include "engine/container/detail/Registration.h"

namespace quendle::engine::container {

/// What a finished registration can still be told: who may see it.
class BindingConditions {
public:
    explicit BindingConditions(detail::Registration& registration) : _registration(&registration) {}

    /// Makes the registration visible only while building one of TConsumers (for example
    /// settings meant for one service); other consumers, and direct requests, do not see it.
    /// For those consumers it takes precedence over registrations of the same contract that
    /// everyone sees.
    template <typename... TConsumers>
    BindingConditions& WhenInjectedInto() {
        (_registration->consumers.push_back(TypeKey::Of<TConsumers>()), ...);
        return *this;
    }

private:
    detail::Registration* _registration;
};

}  // namespace quendle::engine::container
