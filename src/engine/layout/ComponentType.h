#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/layout/ComponentDescriptor.h"
#include "engine/layout/JsonValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace quendle::engine::layout {

/// The reflection table of component type T, filled once at registration:
///
///     registry.Register<LoadingScreen>("LoadingScreen")
///         .Field("showTime", &LoadingScreen::showTime)
///         .Reference("group", &LoadingScreen::group);
///
/// or, from inside the class (which may then keep its fields private), a static
/// `DescribeLayout(ComponentType<T>&)` that Register calls. Properties are values written in
/// the layout (JsonValue<V> reads them); references are resolved to nodes (U = scene::Node) or
/// components (any U) of the same instance, and can be single (scene::Ref<U>, or a setter taking
/// U*) or lists (std::vector<scene::Ref<U>>, or a setter taking std::vector<U*>).
template <class T>
class ComponentType final : public ComponentDescriptor {
public:
    static_assert(std::is_base_of_v<scene::Component, T>, "components derive from Component");

    explicit ComponentType(std::string name) : ComponentDescriptor(std::move(name)) {}

    scene::Component& AddTo(scene::Node& node) const override { return node.AddComponent<T>(); }
    bool IsInstance(const scene::Component& component) const override {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    theme::IThemeListener* ThemeListener(scene::Component& component) const override {
        if constexpr (std::is_base_of_v<theme::IThemeListener, T>) {
            return &static_cast<T&>(component);
        } else {
            (void)component;
            return nullptr;
        }
    }

    /// A property set through `set`.
    template <class V, class Setter>
    ComponentType& Property(std::string name, Setter set) {
        AddProperty({std::move(name), [set = std::move(set)](scene::Component& c, const Json& j) {
                         set(static_cast<T&>(c), JsonValue<V>::Read(j));
                     }});
        return *this;
    }

    /// A property that is a data member.
    template <class V>
    ComponentType& Field(std::string name, V T::*field) {
        return Property<V>(std::move(name),
                           [field](T& c, V value) { c.*field = std::move(value); });
    }

    /// A single reference set through `set(T&, U*)`.
    template <class U, class Setter>
    ComponentType& Reference(std::string name, Setter set) {
        AddReference(MakeReference<U>(
            std::move(name), false,
            [set = std::move(set)](scene::Component& c, const std::vector<scene::Object*>& t) {
                set(static_cast<T&>(c), Cast<U>(t.front()));
            }));
        return *this;
    }

    /// A single reference that is a scene::Ref<U> member.
    template <class U>
    ComponentType& Reference(std::string name, scene::Ref<U> T::*field) {
        return Reference<U>(std::move(name),
                            [field](T& c, U* target) { c.*field = scene::Ref<U>(target); });
    }

    /// A list of references set through `set(T&, std::vector<U*>)`.
    template <class U, class Setter>
    ComponentType& References(std::string name, Setter set) {
        AddReference(MakeReference<U>(
            std::move(name), true,
            [set = std::move(set)](scene::Component& c, const std::vector<scene::Object*>& t) {
                std::vector<U*> targets;
                targets.reserve(t.size());
                for (scene::Object* o : t) {
                    targets.push_back(Cast<U>(o));
                }
                set(static_cast<T&>(c), std::move(targets));
            }));
        return *this;
    }

    /// A list of references that is a std::vector<scene::Ref<U>> member.
    template <class U>
    ComponentType& References(std::string name, std::vector<scene::Ref<U>> T::*field) {
        return References<U>(std::move(name), [field](T& c, std::vector<U*> targets) {
            (c.*field).clear();
            for (U* target : targets) {
                (c.*field).emplace_back(target);
            }
        });
    }

private:
    template <class U>
    static U* Cast(scene::Object* object) {
        if constexpr (std::is_same_v<U, scene::Node>) {
            return static_cast<scene::Node*>(object);
        } else {
            return dynamic_cast<U*>(static_cast<scene::Component*>(object));
        }
    }

    template <class U>
    static ComponentDescriptor::Reference MakeReference(
        std::string name, bool list,
        std::function<void(scene::Component&, const std::vector<scene::Object*>&)> assign) {
        ComponentDescriptor::Reference reference;
        reference.name = std::move(name);
        reference.list = list;
        reference.assign = std::move(assign);
        if constexpr (std::is_same_v<U, scene::Node>) {
            reference.wantsNode = true;
            reference.expected = "node";
            reference.pick = [](scene::Node& node) -> scene::Object* { return &node; };
            reference.accepts = [](scene::Component&) { return false; };
        } else {
            static_assert(std::is_base_of_v<scene::Component, U>,
                          "references point at nodes or components");
            reference.expected = ReadableName(typeid(U));
            reference.pick = [](scene::Node& node) -> scene::Object* {
                return node.GetComponent<U>();
            };
            reference.accepts = [](scene::Component& c) {
                if constexpr (std::is_same_v<U, scene::Component>) {
                    (void)c;  // any component will do (and g++ refuses to compare &c with null)
                    return true;
                } else {
                    return dynamic_cast<U*>(&c) != nullptr;
                }
            };
        }
        return reference;
    }
};

}  // namespace quendle::engine::layout
