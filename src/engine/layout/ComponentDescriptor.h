#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/layout/JsonValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/theme/IThemeListener.h"

namespace quendle::engine::layout {

/// What a layout may say about one component type: its name, how to add it to a node, its
/// properties (values written in the layout) and its references (to nodes and components of
/// the same layout instance). Made through ComponentRegistry::Register and ComponentType<T>.
class ComponentDescriptor {
public:
    struct Property {
        std::string name;
        /// Reads the value and sets it; throws std::exception (with what was expected) for a
        /// value of the wrong form.
        std::function<void(scene::Component&, const Json&)> apply;
    };

    struct Reference {
        std::string name;
        /// A list of targets (a JSON array) rather than one.
        bool list = false;
        /// Targets nodes rather than components.
        bool wantsNode = false;
        /// The C++ type expected, for messages ("Button", "node").
        std::string expected;
        /// The target on a node when the reference names no component type: the node itself,
        /// or its first component of the expected type; null when it has none.
        std::function<scene::Object*(scene::Node&)> pick;
        /// Whether a component named with "#Type" is of the expected type.
        std::function<bool(scene::Component&)> accepts;
        /// Hands the resolved targets (one for a single reference) to the component.
        std::function<void(scene::Component&, const std::vector<scene::Object*>&)> assign;
    };

    virtual ~ComponentDescriptor() = default;
    ComponentDescriptor(const ComponentDescriptor&) = delete;
    ComponentDescriptor& operator=(const ComponentDescriptor&) = delete;

    const std::string& Name() const noexcept { return _name; }
    /// Adds a new component of this type to `node` (a detached node being built).
    virtual scene::Component& AddTo(scene::Node& node) const = 0;
    /// Whether `component` is of this type (or derived from it).
    virtual bool IsInstance(const scene::Component& component) const = 0;
    /// `component` (of this type) as a theme listener, or null for a type that is none.
    virtual theme::IThemeListener* ThemeListener(scene::Component& component) const = 0;

    const Property* FindProperty(std::string_view name) const;
    const Reference* FindReference(std::string_view name) const;
    /// The unqualified C++ name of a type, for messages ("Button").
    static std::string ReadableName(const std::type_info& type);

    /// Comma-separated names, for messages.
    std::string PropertyNames() const;
    std::string ReferenceNames() const;

protected:
    explicit ComponentDescriptor(std::string name) : _name(std::move(name)) {}

    void AddProperty(Property property);
    void AddReference(Reference reference);

private:
    std::string _name;
    std::vector<Property> _properties;
    std::vector<Reference> _references;
};

}  // namespace quendle::engine::layout
