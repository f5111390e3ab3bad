/*
 * Turns layout JSON into templates, and templates into node trees. Parse reads the text
 * recursively through ReadNode, ReadComponent and ReadRefPath, which check structure and look up
 * types, properties and references in the registry, but keep property values and rects as raw
 * JSON. Build then works in two passes: BuildNode creates nodes and components and applies rects
 * and properties, noting each component as Pending, and Resolve links the references once the
 * whole tree exists. Each template carries the JSON path it came from, so that faults found while
 * building can still name their place in the source.
 */
#include "engine/layout/ScreenLayout.h"

#include <exception>
#include <stdexcept>

#include "engine/layout/LayoutError.h"

namespace quendle::engine::layout {

namespace {

using geometry::Vector2;

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Extends a JSON path by a member, so "$" and "rect" give "$.rect"; Index does the same for list
// entries, giving "$.children[2]".
std::string Member(const std::string& path, std::string_view name) {
    return path + "." + std::string(name);
}

std::string Index(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void RequireObject(const Json& json, const std::string& path, const char* what) {
    if (!json.is_object()) {
        throw LayoutError(path, std::string(what) + " must be a JSON object");
    }
}

// Makes a misspelt member an error instead of a setting that is silently ignored. The message
// points at the member itself and lists the accepted names.
void RejectUnknownMembers(const Json& json, const std::string& path,
                          std::initializer_list<std::string_view> allowed, const char* what) {
    for (const auto& [name, value] : json.items()) {
        bool known = false;
        for (std::string_view a : allowed) {
            known = known || name == a;
        }
        if (!known) {
            std::string list;
            for (std::string_view a : allowed) {
                list += (list.empty() ? "" : ", ") + std::string(a);
            }
            throw LayoutError(Member(path, name),
                              "unknown " + std::string(what) + " member (known: " + list + ")");
        }
    }
}

template <class V>
V ReadValue(const Json& json, const std::string& path) {
    try {
        // JsonValue knows what was expected but not where, so the path is added here. For a list
        // the two parts join up, as in "$.rect.box: [2]: a number is required".
        return JsonValue<V>::Read(json);
    } catch (const std::exception& e) {
        throw LayoutError(path, e.what());
    }
}

// Where a node's name may not be used in paths: empty, or containing the path syntax.
bool IsValidName(const std::string& name) {
    // ReadRefPath splits at '/' and cuts at '#', and "." and ".." are steps of their own, so a
    // node with such a name could never be reached: "a/b" would be looked up as "b" under "a".
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/#") == std::string::npos;
}

}  // namespace

// Ties a component's template to the instance built from it and to the node that holds it, which
// is where relative references start. The pointers do not own anything and are used only within
// one Build call, while both the layout and the new tree are alive.
struct ScreenLayout::Pending {
    const ComponentTemplate* component;
    scene::Component* instance;
    scene::Node* node;
};

std::shared_ptr<const ScreenLayout> ScreenLayout::Parse(std::string key, std::string_view text,
                                                        const ComponentRegistry& registry) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Text that does not parse has no members to point at, so the fault is put on the root
        // path.
        throw LayoutError("$", std::string("not valid JSON: ") + e.what());
    }
    // The constructor is private, which rules out std::make_shared. The object is writable only
    // until it is returned as a pointer to const.
    std::shared_ptr<ScreenLayout> layout(new ScreenLayout());
    layout->_key = std::move(key);
    // Passes the stored key, because the parameter was moved from on the line above.
    layout->_root = ReadNode(json, "$", registry, &layout->_key);
    // One build finds what only a build can: rects, property values, references.
    layout->Build();
    return layout;
}

// Reads one node and, by recursion, everything below it. Only the root call passes rootName;
// children get nullptr and so must name themselves.
ScreenLayout::NodeTemplate ScreenLayout::ReadNode(const Json& json, const std::string& path,
                                                  const ComponentRegistry& registry,
                                                  const std::string* rootName) {
    RequireObject(json, path, "a node");
    RejectUnknownMembers(json, path, {"name", "active", "rect", "components", "children"}, "node");
    NodeTemplate node;
    node.jsonPath = path;
    // The contains test is required before each lookup: operator[] on a const JSON object has
    // undefined behaviour for an absent key.
    if (json.contains("name")) {
        node.name = ReadValue<std::string>(json["name"], Member(path, "name"));
    } else if (rootName != nullptr) {
        node.name = *rootName;
    } else {
        throw LayoutError(path, "a node needs a \"name\"");
    }
    if (!IsValidName(node.name)) {
        throw LayoutError(Member(path, "name"),
                          "a node name must not be empty, \".\" or \"..\", nor contain '/' or '#'");
    }
    if (json.contains("active")) {
        node.active = ReadValue<bool>(json["active"], Member(path, "active"));
    }
    if (json.contains("rect")) {
        // Kept as raw JSON for ApplyRect, which checks the members later. An absent rect leaves
        // the template's value null, meaning the default, while an explicit null is refused by the
        // object check below.
        node.rect = json["rect"];
        RequireObject(node.rect, Member(path, "rect"), "a rect");
    }
    if (json.contains("components")) {
        const Json& components = json["components"];
        const std::string listPath = Member(path, "components");
        if (!components.is_array()) {
            throw LayoutError(listPath, "must be a list of components");
        }
        for (std::size_t i = 0; i < components.size(); ++i) {
            node.components.push_back(ReadComponent(components[i], Index(listPath, i), registry));
        }
    }
    if (json.contains("children")) {
        const Json& children = json["children"];
        const std::string listPath = Member(path, "children");
        if (!children.is_array()) {
            throw LayoutError(listPath, "must be a list of nodes");
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            node.children.push_back(ReadNode(children[i], Index(listPath, i), registry, nullptr));
        }
    }
    return node;
}

ScreenLayout::ComponentTemplate ScreenLayout::ReadComponent(const Json& json,
                                                            const std::string& path,
                                                            const ComponentRegistry& registry) {
    RequireObject(json, path, "a component");
    ComponentTemplate component;
    component.jsonPath = path;
    if (!json.contains("type")) {
        throw LayoutError(path, "a component needs a \"type\"");
    }
    // The type is read before the loop, wherever it stands in the object, since the other members
    // can only be looked up in its descriptor.
    const auto typeName = ReadValue<std::string>(json["type"], Member(path, "type"));
    component.type = registry.Find(typeName);
    if (component.type == nullptr) {
        throw LayoutError(Member(path, "type"), "unknown component type " + Quote(typeName));
    }
    // Json is an ordered type, so properties are collected, and later applied, in the order they
    // are written. The names "type", "enabled" and "refs" are taken here first, so a property with
    // one of those names could not be set from a layout.
    for (const auto& [name, value] : json.items()) {
        if (name == "type") {
            continue;
        }
        if (name == "enabled") {
            component.enabled = ReadValue<bool>(value, Member(path, name));
            continue;
        }
        if (name == "refs") {
            const std::string refsPath = Member(path, "refs");
            RequireObject(value, refsPath, "\"refs\"");
            for (const auto& [refName, target] : value.items()) {
                const std::string refPath = Member(refsPath, refName);
                const auto* reference = component.type->FindReference(refName);
                if (reference == nullptr) {
                    throw LayoutError(
                        refPath, typeName + " has no reference " + Quote(refName) +
                                     " (references: " + component.type->ReferenceNames() + ")");
                }
                RefTemplate ref;
                ref.reference = reference;
                ref.jsonPath = refPath;
                if (reference->list) {
                    // A list reference takes nothing but an array; null is refused here too, and
                    // [] is the way to write none.
                    if (!target.is_array()) {
                        throw LayoutError(refPath, "a list of references is required");
                    }
                    for (std::size_t i = 0; i < target.size(); ++i) {
                        ref.targets.push_back(ReadRefPath(target[i], Index(refPath, i), registry));
                    }
                } else if (!target.is_null()) {
                    // Null skips this call and leaves targets empty, which Resolve reads as "do
                    // not assign".
                    ref.targets.push_back(ReadRefPath(target, refPath, registry));
                }
                component.references.push_back(std::move(ref));
            }
            continue;
        }
        const auto* property = component.type->FindProperty(name);
        if (property == nullptr) {
            throw LayoutError(Member(path, name),
                              typeName + " has no property " + Quote(name) +
                                  " (properties: " + component.type->PropertyNames() + ")");
        }
        // The value stays unconverted until BuildNode applies it, so a wrong kind of value shows
        // up in a build and not here. properties and propertyPaths must grow together, because
        // BuildNode uses one index for both.
        component.properties.emplace_back(property, value);
        component.propertyPaths.push_back(Member(path, name));
    }
    return component;
}

// Splits a reference into a start, steps and an optional component type. "/Panel/./List#Button"
// gives fromRoot, the steps "Panel" and "List", and the descriptor registered as "Button". Whether
// the nodes exist is left to Resolve.
ScreenLayout::RefPath ScreenLayout::ReadRefPath(const Json& json, const std::string& path,
                                                const ComponentRegistry& registry) {
    RefPath ref;
    ref.text = ReadValue<std::string>(json, path);
    std::string_view text = ref.text;
    // The type is cut off first so that the rest is purely a node path. "#Button" leaves that path
    // empty, which means the starting node itself.
    if (const auto hash = text.find('#'); hash != std::string_view::npos) {
        const std::string_view typeName = text.substr(hash + 1);
        ref.component = registry.Find(typeName);
        if (ref.component == nullptr) {
            throw LayoutError(path,
                              Quote(ref.text) + ": unknown component type " + Quote(typeName));
        }
        text = text.substr(0, hash);
    }
    if (!text.empty() && text.front() == '/') {
        ref.fromRoot = true;
        text.remove_prefix(1);
    }
    while (!text.empty()) {
        const auto slash = text.find('/');
        const std::string_view segment = text.substr(0, slash);
        // Catches doubled slashes, as in "A//B". A single trailing slash passes, because after "A"
        // in "A/" nothing is left and the loop ends.
        if (segment.empty()) {
            throw LayoutError(path, Quote(ref.text) + ": empty step in the path");
        }
        if (segment != ".") {
            ref.segments.emplace_back(segment);
        }
        // Without a slash this was the last step, and the empty view ends the loop.
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    }
    return ref;
}

// References are resolved only after the whole tree is built, since one may point to a node or
// component that comes later in the layout. If either pass throws, the unique_ptr frees the
// partial tree.
std::unique_ptr<scene::Node> ScreenLayout::Build() const {
    std::vector<Pending> pending;
    std::unique_ptr<scene::Node> root = BuildNode(_root, pending);
    for (const Pending& p : pending) {
        Resolve(p, *root);
    }
    return root;
}

scene::Node& ScreenLayout::Instantiate(scene::Node& parent) const {
    scene::Scene* scene = parent.GetScene();
    if (scene == nullptr) {
        throw std::invalid_argument("ScreenLayout::Instantiate: the parent of \"" + _key +
                                    "\" is not in a scene");
    }
    return Instantiate(*scene, &parent);
}

scene::Node& ScreenLayout::Instantiate(scene::Scene& scene, scene::Node* parent) const {
    // Build finishes before the scene is called, so a fault while building leaves the scene as it
    // was.
    return scene.Instantiate(Build(), parent);
}

// Builds one node and its subtree. A node's own components enter pending before those of its
// children, and Resolve later runs in that order.
std::unique_ptr<scene::Node> ScreenLayout::BuildNode(const NodeTemplate& tmpl,
                                                     std::vector<Pending>& pending) const {
    auto node = std::make_unique<scene::Node>(tmpl.name);
    ApplyRect(*node, tmpl.rect, Member(tmpl.jsonPath, "rect"));
    node->SetActive(tmpl.active);
    for (const ComponentTemplate& component : tmpl.components) {
        scene::Component& instance = component.type->AddTo(*node);
        if (component.enabled) {
            // Called only if the layout wrote "enabled"; otherwise the component keeps the state
            // it was created with.
            instance.SetEnabled(*component.enabled);
        }
        for (std::size_t i = 0; i < component.properties.size(); ++i) {
            const auto& [property, value] = component.properties[i];
            try {
                // Converts the stored JSON and sets the property. A failure is reported under the
                // path of that one property, found through the shared index.
                property->apply(instance, value);
            } catch (const std::exception& e) {
                throw LayoutError(component.propertyPaths[i], e.what());
            }
        }
        // The raw node pointer stays good when the unique_ptr is handed to the parent, as only
        // ownership moves and not the node. The template pointer refers into _root, which is not
        // changed after parsing.
        pending.push_back(Pending{&component, &instance, node.get()});
    }
    for (const NodeTemplate& child : tmpl.children) {
        node->AddChild(BuildNode(child, pending));
    }
    return node;
}

// Applies the members in the fixed order of the code, whatever their order in the JSON. The
// shorthands "box", "stretch" and "anchor" come first, so the more specific members after them can
// adjust the result; moving a step can change what a layout combining them looks like.
void ScreenLayout::ApplyRect(scene::Node& node, const Json& rect, const std::string& path) {
    scene::RectTransform& t = node.Transform();
    t.SetStretch();  // the default: over the whole parent
    if (rect.is_null()) {
        return;
    }
    RejectUnknownMembers(rect, path,
                         {"anchor", "anchorMin", "anchorMax", "pivot", "position", "size",
                          "offsetMin", "offsetMax", "stretch", "box", "rotation", "scale"},
                         "rect");
    // Call this only after a contains test for the same name, since rect is const and the lookup
    // needs the key to exist.
    const auto vec = [&](const char* name) {
        return ReadValue<Vector2>(rect[name], Member(path, name));
    };
    if (rect.contains("box")) {
        // A fixed rectangle [x, y, width, height] from the parent's top-left corner.
        const auto box = ReadValue<std::vector<float>>(rect["box"], Member(path, "box"));
        if (box.size() != 4) {
            throw LayoutError(Member(path, "box"), "[x, y, width, height] is required");
        }
        t.SetPivot({0, 0});
        // [10, 20, 300, 40] becomes position {10, 20} and size {300, 40}, with the pivot set to
        // {0, 0} beforehand. A "pivot" member is applied further down and replaces that pivot.
        t.SetFixed({0, 0}, {box[0], box[1]}, {box[2], box[3]});
    }
    if (rect.contains("stretch")) {
        const auto insets = ReadValue<ui::Padding>(rect["stretch"], Member(path, "stretch"));
        t.SetStretch(insets.left, insets.top, insets.right, insets.bottom);
    }
    if (rect.contains("anchor")) {
        const Vector2 anchor = vec("anchor");
        // One point serves as both anchors. With "anchor" [0.5, 0.5] and "anchorMax" [1, 0.5], the
        // minimum stays at (0.5, 0.5) and the maximum is then replaced by (1, 0.5).
        t.SetAnchors(anchor, anchor);
    }
    if (rect.contains("anchorMin")) {
        t.SetAnchorMin(vec("anchorMin"));
    }
    if (rect.contains("anchorMax")) {
        t.SetAnchorMax(vec("anchorMax"));
    }
    if (rect.contains("pivot")) {
        t.SetPivot(vec("pivot"));
    }
    if (rect.contains("size")) {
        t.SetSizeDelta(vec("size"));
    }
    if (rect.contains("position")) {
        t.SetAnchoredPosition(vec("position"));
    }
    if (rect.contains("offsetMin")) {
        t.SetOffsetMin(vec("offsetMin"));
    }
    if (rect.contains("offsetMax")) {
        t.SetOffsetMax(vec("offsetMax"));
    }
    if (rect.contains("rotation")) {
        t.SetRotation(ReadValue<float>(rect["rotation"], Member(path, "rotation")));
    }
    if (rect.contains("scale")) {
        const Json& scale = rect["scale"];
        // A single number scales both axes, so 2 gives {2, 2}; anything else must be an [x, y]
        // pair.
        t.SetScale(scale.is_number() ? Vector2{scale.get<float>(), scale.get<float>()}
                                     : vec("scale"));
    }
}

// Follows each reference of one component from its start node to a target, checks that the target
// suits the reference, and assigns all targets in one call. It needs the complete tree, so Build
// calls it only after BuildNode has returned.
void ScreenLayout::Resolve(const Pending& pending, scene::Node& root) const {
    for (const RefTemplate& ref : pending.component->references) {
        const auto& reference = *ref.reference;
        std::vector<scene::Object*> targets;
        for (std::size_t i = 0; i < ref.targets.size(); ++i) {
            const RefPath& target = ref.targets[i];
            // For a list the message names the entry at fault, such as "refs.items[1]"; a single
            // reference has no index.
            const std::string where = reference.list ? Index(ref.jsonPath, i) : ref.jsonPath;
            scene::Node* node = target.fromRoot ? &root : pending.node;
            for (const std::string& step : target.segments) {
                if (step == "..") {
                    // Checked before going up, so the walk never leaves the tree being built and
                    // node stays valid for the next step.
                    if (node == &root) {
                        throw LayoutError(
                            where, Quote(target.text) + ": goes above the root of the layout");
                    }
                    node = node->Parent();
                    continue;
                }
                scene::Node* next = nullptr;
                // The first child with the name wins. Where siblings share a name, the later ones
                // cannot be reached by a path.
                for (const auto& child : node->Children()) {
                    if (child->Name() == step) {
                        next = child.get();
                        break;
                    }
                }
                if (next == nullptr) {
                    throw LayoutError(where, Quote(target.text) + ": no node " + Quote(step) +
                                                 " under " + Quote(node->Path()));
                }
                node = next;
            }
            scene::Object* object = nullptr;
            if (target.component != nullptr) {
                // A reference that wants a node must be written without "#Type", even if the path
                // before it is right.
                if (reference.wantsNode) {
                    throw LayoutError(where, Quote(target.text) + ": " + Quote(reference.name) +
                                                 " refers to a node, not a component");
                }
                // Takes the first matching component in the node's order; a second one of the same
                // type cannot be addressed.
                for (const auto& component : node->Components()) {
                    if (target.component->IsInstance(*component)) {
                        object = component.get();
                        break;
                    }
                }
                if (object == nullptr) {
                    throw LayoutError(where, Quote(target.text) + ": node " + Quote(node->Path()) +
                                                 " has no " + target.component->Name() +
                                                 " component");
                }
                // Finding the named type is not enough: it must also be a type this reference can
                // hold. The cast is valid because object was taken from the node's component list
                // just above.
                if (!reference.accepts(static_cast<scene::Component&>(*object))) {
                    throw LayoutError(where, Quote(target.text) + ": the " +
                                                 target.component->Name() + " there is not a " +
                                                 reference.expected);
                }
            } else {
                // With no "#Type" written, the reference itself chooses what it needs from the
                // node, and null means that the node has nothing suitable.
                object = reference.pick(*node);
                if (object == nullptr) {
                    throw LayoutError(where, Quote(target.text) + ": node " + Quote(node->Path()) +
                                                 " has no " + reference.expected + " component");
                }
            }
            targets.push_back(object);
        }
        // Only a single reference is skipped. An empty list still reaches assign, with an empty
        // vector.
        if (targets.empty() && !reference.list) {
            continue;  // null: left unset
        }
        try {
            reference.assign(*pending.instance, targets);
        } catch (const std::exception& e) {
            throw LayoutError(ref.jsonPath, e.what());
        }
    }
}

}  // namespace quendle::engine::layout
