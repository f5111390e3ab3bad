#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/container/BindingConditions.h"
#include "engine/container/ConstructorInjection.h"
#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"
#include "engine/container/MethodBindingBuilder.h"
#include "engine/container/detail/Concat.h"
#include "engine/container/detail/Registration.h"
#include "engine/container/detail/TypeList.h"

namespace quendle::engine::container {

/// The registration being written by `DiContainer::Bind<T>()`: first the contracts, then a
/// lifetime, which makes the registration. See DiContainer.h for the forms.
template <typename TConcrete, typename... TContracts>
class [[nodiscard]] BindingBuilder {
public:
    explicit BindingBuilder(DiContainer& container) : _container(&container) {}

    /// Adds interfaces the class is registered under.
    template <typename... TMore>
    BindingBuilder<TConcrete, TContracts..., TMore...> As() && {
        return BindingBuilder<TConcrete, TContracts..., TMore...>(*_container);
    }

    /// Adds the class itself as a contract.
    BindingBuilder<TConcrete, TContracts..., TConcrete> AsSelf() && {
        return BindingBuilder<TConcrete, TContracts..., TConcrete>(*_container);
    }

    /// Contract -> class: TImplementation is made for the contracts so far (the bound type when
    /// none was listed).
    template <typename TImplementation>
    auto To() && {
        if constexpr (sizeof...(TContracts) == 0) {
            return BindingBuilder<TImplementation, TConcrete>(*_container);
        } else {
            return BindingBuilder<TImplementation, TContracts...>(*_container);
        }
    }

    /// One object, made by constructor injection on first request.
    BindingConditions AsSingle() && { return Commit(detail::Lifetime::Single, Injected()); }

    /// A new object, made by constructor injection, on every request.
    BindingConditions AsTransient() && { return Commit(detail::Lifetime::Transient, Injected()); }

    /// A given object. Throws ContainerException when `instance` is null.
    BindingConditions FromInstance(std::shared_ptr<TConcrete> instance) && {
        if (!instance) {
            throw ContainerException(detail::Concat({"FromInstance was given no object for '",
                                                     TypeKey::Of<TConcrete>().FullName(), "'"}));
        }
        auto registration = MakeRegistration(detail::Lifetime::Instance);
        registration->instance = std::move(instance);
        return BindingConditions(_container->AddRegistration(std::move(registration)));
    }

    /// Objects made by `method`, called as `method(const InjectContext&)` or `method()`, and
    /// returning a std::shared_ptr to TConcrete or a class derived from it; choose the lifetime
    /// next.
    template <typename TMethod>
    MethodBindingBuilder<TConcrete, TContracts...> FromMethod(TMethod method) && {
        return MethodBindingBuilder<TConcrete, TContracts...>(*_container, std::move(method));
    }

private:
    static detail::Registration::Creator Injected() {
        return [](InjectContext& request) -> std::shared_ptr<void> {
            return std::shared_ptr<TConcrete>(detail::Construct<TConcrete>(request));
        };
    }

    std::unique_ptr<detail::Registration> MakeRegistration(detail::Lifetime lifetime) const {
        auto registration = std::make_unique<detail::Registration>();
        registration->concrete = TypeKey::Of<TConcrete>();
        registration->lifetime = lifetime;
        detail::AddContracts<TConcrete>(*registration,
                                        detail::EffectiveContracts<TConcrete, TContracts...>());
        return registration;
    }

    BindingConditions Commit(detail::Lifetime lifetime, detail::Registration::Creator create) {
        auto registration = MakeRegistration(lifetime);
        registration->create = std::move(create);
        return BindingConditions(_container->AddRegistration(std::move(registration)));
    }

    DiContainer* _container;
};

}  // namespace quendle::engine::container
