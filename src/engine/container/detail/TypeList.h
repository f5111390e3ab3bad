/*
 * Fills in the contract part of a registration from compile-time type lists. `EffectiveContracts`
 * picks the list, and `AddContracts` stores a key and a cast function for each entry, plus the
 * casts for the disposable and initializable roles.
 */
#pragma once

#include <type_traits>

#include "engine/container/IDisposable.h"
#include "engine/container/IInitializable.h"
#include "engine/container/TypeKey.h"
#include "engine/container/detail/Registration.h"

namespace quendle::engine::container::detail {

// An empty tag: passing one as an argument lets `AddContracts` deduce the pack of contracts.
template <typename... T>
struct TypeList {};

/// The contracts of a registration: the listed ones, or the class itself when none is listed.
template <typename TConcrete, typename... TContracts>
using EffectiveContracts =
    std::conditional_t<sizeof...(TContracts) == 0, TypeList<TConcrete>, TypeList<TContracts...>>;

template <typename TConcrete, typename... TContracts>
void AddContracts(Registration& registration, TypeList<TContracts...>) {
    static_assert((std::is_convertible_v<TConcrete*, TContracts*> && ...),
                  "The registered class must derive (publicly) from every contract it is bound to");
    (registration.contracts.push_back({TypeKey::Of<TContracts>(), &CastTo<TConcrete, TContracts>}),
     ...);
    // Recorded even when the class is not bound to `IDisposable`, unlike the cast below.
    registration.concreteIsDisposable = std::is_convertible_v<TConcrete*, IDisposable*>;
    // Only `IDisposable` itself in the list counts, not a contract derived from it. `if constexpr`
    // is needed because the cast would not compile for an unrelated class.
    if constexpr ((std::is_same_v<TContracts, IDisposable> || ...)) {
        registration.asDisposable = &CastTo<TConcrete, IDisposable>;
    }
    if constexpr ((std::is_same_v<TContracts, IInitializable> || ...)) {
        registration.asInitializable = &CastTo<TConcrete, IInitializable>;
    }
}

}  // namespace quendle::engine::container::detail
