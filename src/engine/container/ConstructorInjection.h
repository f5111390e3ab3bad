#pragma once

// Constructor injection: how the container calls a class's constructor.
//
// A class states its dependencies once, as the parameters of its constructor, and nothing else
// has to be kept in step with it:
//
//   RootGameController(std::shared_ptr<IChangeRootStateNotifier> notifier,
//                      std::shared_ptr<ILogger> logger,
//                      std::vector<std::shared_ptr<IBootstrapInitialize>> initializers,
//                      std::shared_ptr<IFactory<LoadingStateMachineHook>> hookFactory);
//
// The rule:
// - A parameter `std::shared_ptr<U>` (also `const std::shared_ptr<U>&`, and U may be const)
//   receives the one registration of U visible to the class. U may not be the class itself.
// - A parameter `std::vector<std::shared_ptr<U>>` receives every visible registration of U, in
//   registration order (possibly none).
// - A factory is an ordinary dependency: `std::shared_ptr<IFactory<U>>`.
// - A parameter `DiContainer&` receives the container that holds the class's registration (for
//   the few classes that build objects by type, such as a state factory).
// - The container uses the public constructor with the most parameters it can fill (up to
//   `kMaxInjectedDependencies`), called with braces, so dependencies are resolved left to right.
//   A class with two such constructors of the same length is ambiguous and does not compile.
// - A factory with runtime arguments (`IFactory<U, TArgs...>`) passes them first; the injected
//   parameters follow them.
//
// How: each injected argument is an `AnyDependency<C>`, which converts to any of the parameter
// kinds above by asking the container for what the parameter names. The number of parameters is
// found by asking `C{any, any, ...}` with 0 to kMaxInjectedDependencies arguments whether it
// compiles.

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/container/DiContainer.h"
#include "engine/container/InjectContext.h"
#include "engine/container/TypeKey.h"

namespace quendle::engine::container::detail {

inline constexpr std::size_t kMaxInjectedDependencies = 20;
inline constexpr std::size_t kNotInjectable = std::numeric_limits<std::size_t>::max();

/// Stands for one constructor argument of TOwner while TOwner is being built.
template <typename TOwner>
class AnyDependency {
public:
    explicit AnyDependency(const InjectContext& ownerRequest) : _ownerRequest(&ownerRequest) {}

    template <typename U>
    requires(!std::is_same_v<std::remove_cv_t<U>, TOwner>) operator std::shared_ptr<U>() const {
        InjectContext request(_ownerRequest->Container(), TypeKey::Of<U>(), TypeKey::Of<TOwner>(),
                              _ownerRequest);
        return request.Container().template ResolveFor<std::remove_cv_t<U>>(request);
    }

    template <typename U>
    requires(!std::is_same_v<std::remove_cv_t<U>, TOwner>)
    operator std::vector<std::shared_ptr<U>>() const {
        InjectContext request(_ownerRequest->Container(), TypeKey::Of<U>(), TypeKey::Of<TOwner>(),
                              _ownerRequest);
        auto all = request.Container().template ResolveAllFor<std::remove_cv_t<U>>(request);
        if constexpr (std::is_const_v<U>) {
            return std::vector<std::shared_ptr<U>>(all.begin(), all.end());
        } else {
            return all;
        }
    }

    operator DiContainer&() const { return _ownerRequest->Container(); }

private:
    const InjectContext* _ownerRequest;
};

template <typename TOwner, std::size_t>
using AnyDependencyAt = AnyDependency<TOwner>;

template <typename T, typename... TArgs, std::size_t... Index>
constexpr bool IsInjectableWith(std::index_sequence<Index...>) {
    return requires {
        T{std::declval<TArgs>()..., std::declval<AnyDependencyAt<T, Index>>()...};
    };
}

/// The number of injected parameters of T's widest usable constructor (after `TArgs`), or
/// kNotInjectable.
template <typename T, typename... TArgs>
constexpr std::size_t InjectArity() {
    std::size_t arity = kNotInjectable;
    [&]<std::size_t... Count>(std::index_sequence<Count...>) {
        ((IsInjectableWith<T, TArgs...>(std::make_index_sequence<Count>{}) ? (void)(arity = Count)
                                                                           : (void)0),
         ...);
    }
    (std::make_index_sequence<kMaxInjectedDependencies + 1>{});
    return arity;
}

template <typename T, typename... TArgs>
constexpr bool IsInjectable() {
    return InjectArity<T, TArgs...>() != kNotInjectable;
}

template <typename T, std::size_t... Index, typename... TArgs>
std::unique_ptr<T> ConstructWith([[maybe_unused]] const InjectContext& request,
                                 std::index_sequence<Index...>, TArgs&&... args) {
    return std::unique_ptr<T>(
        new T{std::forward<TArgs>(args)..., AnyDependencyAt<T, Index>(request)...});
}

/// Builds T for `request` (whose `BeginBuilding` has been called).
template <typename T, typename... TArgs>
std::unique_ptr<T> Construct(const InjectContext& request, TArgs&&... args) {
    static_assert(IsInjectable<T, TArgs...>(),
                  "The container cannot call a constructor of this class: it needs a public, "
                  "non-abstract class whose constructor parameters (after any factory arguments) "
                  "are std::shared_ptr<U>, std::vector<std::shared_ptr<U>> or DiContainer&");
    return ConstructWith<T>(request, std::make_index_sequence<InjectArity<T, TArgs...>()>{},
                            std::forward<TArgs>(args)...);
}

}  // namespace quendle::engine::container::detail
