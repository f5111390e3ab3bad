#pragma once

#include <memory>

namespace quendle::engine::container {

/// Makes a new TProduct on every `Create`, with its dependencies injected by the container the
/// factory was registered in (`DiContainer::BindFactory`). `TArgs` are runtime arguments passed
/// to the constructor ahead of its injected dependencies. The caller owns what it gets.
template <typename TProduct, typename... TArgs>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual std::unique_ptr<TProduct> Create(TArgs... args) = 0;
};

}  // namespace quendle::engine::container
