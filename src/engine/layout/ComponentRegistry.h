#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/layout/ComponentDescriptor.h"
#include "engine/layout/ComponentType.h"

namespace quendle::engine::layout {

namespace detail {
template <class T>
concept DescribesLayout = requires(ComponentType<T>& type) {
    T::DescribeLayout(type);
};
}  // namespace detail

/// Maps the component type names written in layouts to C++ classes and their reflection
/// tables. Global() holds the engine's UI components (Image, Label, Button, ...: see
/// assets/README.md) and, once their modules register them at start-up, the game's screen
/// components. Descriptors live as long as the registry; layouts parsed against it refer to
/// them. Main thread.
class ComponentRegistry {
public:
    /// An empty registry (tests); RegisterEngineComponents adds the engine's.
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// The registry screen layouts are read against, with the engine's components.
    static ComponentRegistry& Global();

    /// Registers T under `name` and returns its table to fill. T's static
    /// `DescribeLayout(ComponentType<T>&)`, when it has one, fills it first. Registering the
    /// same T under the same name again returns the existing table unchanged; a name taken by
    /// another type is a configuration fault (std::invalid_argument).
    template <class T>
    ComponentType<T>& Register(std::string name) {
        if (const auto it = _types.find(name); it != _types.end()) {
            if (it->second.type != std::type_index(typeid(T))) {
                throw std::invalid_argument("component type name \"" + name +
                                            "\" is already registered for another class");
            }
            return static_cast<ComponentType<T>&>(*it->second.descriptor);
        }
        auto descriptor = std::make_unique<ComponentType<T>>(name);
        ComponentType<T>& table = *descriptor;
        if constexpr (detail::DescribesLayout<T>) {
            T::DescribeLayout(table);
        }
        _types.emplace(std::move(name), Entry{std::type_index(typeid(T)), std::move(descriptor)});
        return table;
    }

    /// The type registered under `name`, or null.
    const ComponentDescriptor* Find(std::string_view name) const;
    /// Every registered name, sorted.
    std::vector<std::string> Names() const;

    /// Registers the engine's UI components under their class names.
    void RegisterEngineComponents();

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<ComponentDescriptor> descriptor;
    };
    std::map<std::string, Entry, std::less<>> _types;
};

}  // namespace quendle::engine::layout
