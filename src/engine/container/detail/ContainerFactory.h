/*
 * Makes products on demand by forwarding each `Create` to the container's `Instantiate`, and works
 * out at compile time which factory types belong to a contract. `FactoryTraits` supplies the
 * interface to register and the implementation behind it.
 */
#pragma once

#include <memory>
#include <utility>

#include "engine/container/DiContainer.h"
#include "engine/container/IFactory.h"

namespace quendle::engine::container::detail {

/// The factory `BindFactory` registers: each `Create` builds a new TConcrete with its
/// dependencies from the container the factory was registered in.
template <typename TProduct, typename TConcrete, typename... TArgs>
class ContainerFactory final : public IFactory<TProduct, TArgs...> {
public:
    explicit ContainerFactory(DiContainer& container) : _container(&container) {}

    std::unique_ptr<TProduct> Create(TArgs... args) override {
        // TArgs belong to the class and are not deduced here: by-value arguments are moved on,
        // while reference arguments stay references.
        return _container->template Instantiate<TConcrete>(std::forward<TArgs>(args)...);
    }

private:
    // Borrowed, so the container must outlive the factory.
    DiContainer* _container;
};

template <typename TContract>
struct FactoryTraits {
    using Product = TContract;
    using Interface = IFactory<TContract>;
    template <typename TConcrete>
    using Implementation = ContainerFactory<TContract, TConcrete>;
};

// Chosen when the contract is itself a factory: `IFactory<Enemy, int>` gives the product `Enemy`
// and a `Create(int)`.
template <typename TProduct, typename... TArgs>
struct FactoryTraits<IFactory<TProduct, TArgs...>> {
    using Product = TProduct;
    using Interface = IFactory<TProduct, TArgs...>;
    template <typename TConcrete>
    using Implementation = ContainerFactory<TProduct, TConcrete, TArgs...>;
};

}  // namespace quendle::engine::container::detail
