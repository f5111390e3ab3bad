#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/container/DiContainer.h"
#include "engine/type_name/TypeName.h"
#include "runtime_state_machine/abstractions/IState.h"

namespace quendle::runtime_state_machine::data {

/// A state class as a run-time value: what identifies it (its std::type_index), its names, and
/// how a service container resolves it. A machine's transition table maps triggers to StateType
/// values and the factory makes an instance from one. Made with `StateType::Of<TState>()`; a
/// small, trivially copyable handle to data in static storage. Two values are equal when they
/// name the same class.
class StateType {
public:
    template <class TState>
    static StateType Of() noexcept {
        static_assert(std::is_base_of_v<abstractions::IState, TState>,
                      "a state type must derive from IState");
        return StateType(&s_info<TState>);
    }

    std::type_index Index() const noexcept { return _info->index; }
    /// The class name without namespaces ("CoreGameState"); used in the machine's messages.
    std::string_view ShortName() const noexcept { return _info->shortName; }
    /// The namespace-qualified class name; used by the logging hook.
    std::string_view FullName() const noexcept { return _info->fullName; }

    /// `container.Resolve<TState>()`: a new instance when the state is registered as transient;
    /// the container's resolution error when it is not registered.
    std::shared_ptr<abstractions::IState> ResolveIn(
        engine::container::DiContainer& container) const {
        return _info->resolve(container);
    }

    friend bool operator==(StateType left, StateType right) noexcept {
        return left._info == right._info || left._info->index == right._info->index;
    }

private:
    struct Info {
        std::type_index index;
        std::string_view shortName;
        std::string_view fullName;
        std::shared_ptr<abstractions::IState> (*resolve)(engine::container::DiContainer&);
    };

    template <class TState>
    static std::shared_ptr<abstractions::IState> Resolve(
        engine::container::DiContainer& container) {
        return container.Resolve<TState>();
    }

    template <class TState>
    static inline const Info s_info{typeid(TState), engine::type_name::ShortTypeName<TState>(),
                                    engine::type_name::FullTypeName<TState>(), &Resolve<TState>};

    explicit StateType(const Info* info) noexcept : _info(info) {}

    const Info* _info;
};

}  // namespace quendle::runtime_state_machine::data

template <>
struct std::hash<quendle::runtime_state_machine::data::StateType> {
    std::size_t operator()(quendle::runtime_state_machine::data::StateType type) const noexcept {
        return std::hash<std::type_index>{}(type.Index());
    }
};
