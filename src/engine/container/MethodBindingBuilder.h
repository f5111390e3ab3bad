/*
 * Turns a callable into a container registration in two steps. The constructor wraps the callable
 * in a creator of one fixed signature, whatever it takes or returns, and choosing a lifetime moves
 * that creator into a Registration and hands it to the container. Until a lifetime is chosen the
 * container holds nothing, so a builder that is dropped registers nothing.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/container/BindingConditions.h"
#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"
#include "engine/container/InjectContext.h"
#include "engine/container/detail/Concat.h"
#include "engine/container/detail/Registration.h"
#include "engine/container/detail/TypeList.h"

namespace quendle::engine::container {

/// A registration whose objects come from a method (`Bind<T>().FromMethod(...)`), waiting for
/// its lifetime. The method receives the request, so it can depend on who asks: a "contextual"
/// registration such as a logger named after its consumer.
template <typename TConcrete, typename... TContracts>
class [[nodiscard]] MethodBindingBuilder {
public:
    template <typename TMethod>
    MethodBindingBuilder(DiContainer& container, TMethod method)
        : _container(&container), _create(Wrap(std::move(method))) {}

    /// The method runs once, on the first request.
    BindingConditions AsSingle() && { return Commit(detail::Lifetime::Single); }
    /// The method runs on every request.
    BindingConditions AsTransient() && { return Commit(detail::Lifetime::Transient); }

private:
    // Settles at compile time how the method is called: one that accepts the request gets it, even
    // if it could also be called without arguments.
    template <typename TMethod>
    static detail::Registration::Creator Wrap(TMethod method) {
        constexpr bool takesRequest = std::is_invocable_v<TMethod&, const InjectContext&>;
        static_assert(takesRequest || std::is_invocable_v<TMethod&>,
                      "FromMethod takes a callable of (const InjectContext&) or ()");
        // `mutable` is needed because the method is called as a non-const lvalue, the form tested
        // above with `TMethod&`.
        return [method =
                    std::move(method)](InjectContext& request) mutable -> std::shared_ptr<void> {
            // Converting to the bound type before erasing it makes the `void` pointer a TConcrete
            // address even when the method returns a derived class; the deleter travels with the
            // shared_ptr.
            std::shared_ptr<TConcrete> made;
            if constexpr (takesRequest) {
                made = method(static_cast<const InjectContext&>(request));
            } else {
                made = method();
            }
            if (!made) {
                std::string message =
                    detail::Concat({"The method registered for '",
                                    TypeKey::Of<TConcrete>().FullName(), "' returned no object"});
                // The consumer key is empty when code asked the container directly, so the message
                // then ends without this part.
                if (request.Consumer()) {
                    message +=
                        detail::Concat({" (required by '", request.ConsumerFullName(), "')"});
                }
                throw ContainerException(message);
            }
            return made;
        };
    }

    // Moves the creator out, so a builder can be committed only once; the `&&` on the lifetime
    // methods makes callers use a temporary or an explicit move.
    BindingConditions Commit(detail::Lifetime lifetime) {
        auto registration = std::make_unique<detail::Registration>();
        registration->concrete = TypeKey::Of<TConcrete>();
        registration->lifetime = lifetime;
        registration->create = std::move(_create);
        registration->madeByMethod = true;
        detail::AddContracts<TConcrete>(*registration,
                                        detail::EffectiveContracts<TConcrete, TContracts...>());
        return BindingConditions(_container->AddRegistration(std::move(registration)));
    }

    // Not owned; it must stay alive until the lifetime is chosen.
    DiContainer* _container;
    detail::Registration::Creator _create;
};

}  // namespace quendle::engine::container
