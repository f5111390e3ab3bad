#pragma once

#include <memory>

#include "runtime_state_machine/abstractions/IState.h"
#include "runtime_state_machine/data/StateType.h"

namespace quendle::runtime_state_machine::abstractions {

/// Makes the state instances a machine enters: a new instance on every call. Main thread only.
class IStateFactory {
public:
    virtual ~IStateFactory() = default;

    /// A new instance of `type`, owned by the caller. Throws when the type cannot be made (for
    /// example the container's resolution error for a state that was never registered).
    virtual std::shared_ptr<IState> Create(const data::StateType& type) = 0;

    /// The same for a type known at compile time.
    template <class T>
    std::shared_ptr<T> Create() {
        return std::dynamic_pointer_cast<T>(Create(data::StateType::Of<T>()));
    }
};

}  // namespace quendle::runtime_state_machine::abstractions
