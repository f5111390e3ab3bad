#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/container/InjectContext.h"
#include "engine/container/InstallerName.h"
#include "engine/container/TypeKey.h"

namespace quendle::engine::container {

class DiContainer;

namespace detail {

enum class Lifetime { Single, Transient, Instance };

/// Turns a pointer to the registered class into a pointer to one of its contracts (the base
/// subobject may sit at an offset).
using ContractCast = void* (*)(void* concrete);

template <typename TConcrete, typename TContract>
void* CastTo(void* concrete) {
    return static_cast<TContract*>(static_cast<TConcrete*>(concrete));
}

struct ContractEntry {
    TypeKey contract;
    ContractCast cast;
};

/// One registration statement, type-erased: the class, the contracts it answers to, how it is
/// made and, for a single or an instance, the object.
class Registration {
public:
    using Creator = std::function<std::shared_ptr<void>(InjectContext& request)>;

    DiContainer* owner = nullptr;
    TypeKey concrete;
    Lifetime lifetime = Lifetime::Transient;
    std::vector<ContractEntry> contracts;
    Creator create;
    std::shared_ptr<void> instance;
    /// Empty: visible to every consumer.
    std::vector<TypeKey> consumers;
    ContractCast asDisposable = nullptr;
    ContractCast asInitializable = nullptr;
    /// The class derives from IDisposable (whether or not it is registered in that role).
    bool concreteIsDisposable = false;
    bool madeByMethod = false;
    bool constructing = false;
    /// The installer that made it (the innermost running one); null: made directly.
    std::shared_ptr<const InstallerName> installer;

    bool IsVisibleTo(TypeKey consumer) const {
        if (consumers.empty()) {
            return true;
        }
        for (const TypeKey& allowed : consumers) {
            if (allowed == consumer) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace detail
}  // namespace quendle::engine::container
