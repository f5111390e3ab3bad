/*
 * Turns a layout's template into node trees. Parse has LayoutResolution expand the text into one
 * template, then makes a trial build that registers nothing with the theme applier. A build runs
 * in two passes: BuildNode creates the nodes with their rects and components and notes each
 * component as Pending, then Resolve sets the references once the whole tree stands. Build repeats
 * both passes with binding on, so that a theme change reaches the new tree. Part copies a subtree
 * of the template and puts it through the same trial build.
 */
#include "engine/layout/ScreenLayout.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/layout/LayoutError.h"
#include "engine/layout/detail/JsonReading.h"
#include "engine/layout/detail/LayoutResolution.h"

namespace quendle::engine::layout {

namespace {

using detail::Index;
using detail::Member;
using detail::Quote;
using geometry::Vector2;

// A rect member's value; the path of a fault is made only when there is one.
template <class V>
V RectValue(const Json& rect, const char* name, const std::string& nodePath) {
    try {
        // The const operator[] of the JSON library requires the member to exist, so ApplyRect
        // tests contains() before each read.
        return JsonValue<V>::Read(rect[name]);
    } catch (const std::exception& e) {
        throw LayoutError(nodePath + ".rect." + name, e.what());
    }
}

}  // namespace

// A component whose references still have to be set. The pointers lead into the template and into
// the tree being built and own nothing, so an entry is good only within one BuildTree.
struct ScreenLayout::Pending {
    const detail::ComponentTemplate* component;
    scene::Component* instance;
    scene::Node* node;
    scene::Node* scope;  // the root of the layout (or instance) that wrote the component
};

std::shared_ptr<const ScreenLayout> ScreenLayout::Parse(std::string key, std::string_view text,
                                                        const ComponentRegistry& registry,
                                                        const LayoutContext& context) {
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<ScreenLayout> layout(new ScreenLayout());
    layout->_key = std::move(key);
    layout->_theme = context.theme != nullptr ? context.theme : &theme::ThemeApplier::Global();
    // Lives for this call only: the layouts it reads and caches for instances are copied into the
    // template, so nothing refers back to it afterwards.
    detail::LayoutResolution resolution(registry, context.layouts);
    layout->_root = resolution.ReadLayout(layout->_key, text);
    // One build finds what only a build can: rects, property values, tokens, references.
    layout->BuildTree(false);
    return layout;
}

std::shared_ptr<const ScreenLayout> ScreenLayout::Part(std::string_view path) const {
    const detail::NodeTemplate* node = &_root;
    // Takes one name off the front per turn: "Board/Grid4x4" looks for "Board" under the root,
    // then for "Grid4x4" under that, and ends when nothing is left. The first child with the name
    // is taken. An empty path skips the loop and yields the root.
    for (std::string_view rest = path; !rest.empty();) {
        const auto slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        const auto child = std::find_if(
            node->children.begin(), node->children.end(),
            [step](const detail::NodeTemplate& candidate) { return candidate.name == step; });
        if (child == node->children.end()) {
            throw LayoutError(node->jsonPath, "the part " + Quote(path) + " of " + Quote(_key) +
                                                  ": no node " + Quote(step) + " under " +
                                                  Quote(node->name));
        }
        node = &*child;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    std::shared_ptr<ScreenLayout> part(new ScreenLayout());
    part->_key = path.empty() ? _key : _key + "/" + std::string(path);
    // Copied by value, so the part does not depend on this layout staying alive. The JSON paths in
    // it still name places in the original file.
    part->_root = *node;
    part->_theme = _theme;
    part->BuildTree(false);  // its references must resolve inside it
    return part;
}

std::unique_ptr<scene::Node> ScreenLayout::Build() const {
    return BuildTree(true);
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
    // Build finishes before the scene is called, so a layout that fails to build leaves the scene
    // as it was.
    return scene.Instantiate(Build(), parent);
}

std::unique_ptr<scene::Node> ScreenLayout::BuildTree(bool bind) const {
    std::vector<Pending> pending;
    std::unique_ptr<scene::Node> root = BuildNode(_root, nullptr, pending, bind);
    // Waits for the complete tree because a reference may lead to a node that is built later, such
    // as a following sibling. If one fails, `root` destroys the tree on the way out.
    for (const Pending& p : pending) {
        Resolve(p);
    }
    return root;
}

std::unique_ptr<scene::Node> ScreenLayout::BuildNode(const detail::NodeTemplate& tmpl,
                                                     scene::Node* scope,
                                                     std::vector<Pending>& pending,
                                                     bool bind) const {
    auto node = std::make_unique<scene::Node>(tmpl.name);
    ApplyRect(*node, tmpl.rect, tmpl.jsonPath);
    node->SetActive(tmpl.active);
    scene::Node* const outer = scope;
    // References written in an instanced layout treat the instance's root as their own root, so
    // the scope changes here. The outer scope is kept for the children added by the instancing
    // node.
    if (scope == nullptr || tmpl.instanceRoot) {
        scope = node.get();
    }
    for (const detail::ComponentTemplate& component : tmpl.components) {
        scene::Component& instance = component.type->AddTo(*node);
        // Set only when the layout says so; otherwise the component keeps the state it was created
        // with.
        if (component.enabled) {
            instance.SetEnabled(*component.enabled);
        }
        SetProperties(component, instance, bind);
        // The trial builds of Parse and Part are thrown away, so they must not leave listeners
        // with the applier.
        if (bind) {
            if (theme::IThemeListener* listener = component.type->ThemeListener(instance)) {
                _theme->Listen(instance, *listener);
            }
        }
        pending.push_back(Pending{&component, &instance, node.get(), scope});
    }
    // With two children from the instanced layout and one added by the instancing node,
    // ownChildren is 2: indexes 0 and 1 resolve within the instance, index 2 in the outer scope.
    // The order of the children therefore carries meaning.
    for (std::size_t i = 0; i < tmpl.children.size(); ++i) {
        // The children an instancing node adds resolve where that node stands.
        scene::Node* childScope = tmpl.instanceRoot && i >= tmpl.ownChildren ? outer : scope;
        node->AddChild(BuildNode(tmpl.children[i], childScope, pending, bind));
    }
    return node;
}

void ScreenLayout::SetProperties(const detail::ComponentTemplate& component,
                                 scene::Component& instance, bool bind) const {
    for (const detail::PropertyTemplate& property : component.properties) {
        if (!property.token) {
            try {
                property.property->apply(instance, property.value);
            } catch (const std::exception& e) {
                throw LayoutError(property.jsonPath, e.what());
            }
            continue;
        }
        const std::string& token = *property.token;
        const theme::Theme* theme = _theme->Current().get();
        // Having no theme and having a theme without the token both end in null here; the message
        // below tells them apart.
        const Json* value = theme != nullptr ? theme->Find(token) : nullptr;
        if (value == nullptr) {
            throw LayoutError(property.jsonPath,
                              "unknown token " + Quote("$" + token) +
                                  (theme != nullptr ? " in theme " + Quote(theme->Key())
                                                    : std::string(": no theme is applied")));
        }
        try {
            property.property->apply(instance, *value);
        } catch (const std::exception& e) {
            throw LayoutError(property.jsonPath, "token " + Quote("$" + token) + " of theme " +
                                                     Quote(theme->Key()) + " is " + value->dump() +
                                                     ", which does not fit: " + e.what());
        }
        // Binding follows a successful apply, so a value that does not fit is reported before
        // anything is registered. The applier gets the same apply function used above, along with
        // the token's name.
        if (bind) {
            _theme->Bind(instance, property.property->name, property.property->apply,
                         property.token);
        }
    }
}

// Applies the rect members in a fixed order, whatever their order in the JSON. Whole placements
// (box, stretch) come first and single values after them, so a later call refines or replaces what
// an earlier one set. A null rect keeps the full stretch.
void ScreenLayout::ApplyRect(scene::Node& node, const Json& rect, const std::string& nodePath) {
    scene::RectTransform& t = node.Transform();
    t.SetStretch();  // the default: over the whole parent
    if (rect.is_null()) {
        return;
    }
    const std::initializer_list<std::string_view> members = {
        "anchor",    "anchorMin", "anchorMax", "pivot", "position", "size",
        "offsetMin", "offsetMax", "stretch",   "box",   "rotation", "scale"};
    // Looks for a fault first, so that the path string is put together only when there is
    // something to report.
    if (detail::FindUnknownMember(rect, members) != nullptr) {
        detail::RejectUnknownMembers(rect, Member(nodePath, "rect"), members, "rect");
    }
    const auto vec = [&](const char* name) { return RectValue<Vector2>(rect, name, nodePath); };
    if (rect.contains("box")) {
        // A fixed rectangle [x, y, width, height] from the parent's top-left corner.
        const auto box = RectValue<std::vector<float>>(rect, "box", nodePath);
        if (box.size() != 4) {
            throw LayoutError(nodePath + ".rect.box", "[x, y, width, height] is required");
        }
        t.SetPivot({0, 0});
        // A box of [10, 20, 300, 40] passes {10, 20} as the position and {300, 40} as the size.
        t.SetFixed({0, 0}, {box[0], box[1]}, {box[2], box[3]});
    }
    if (rect.contains("stretch")) {
        const auto insets = RectValue<ui::Padding>(rect, "stretch", nodePath);
        t.SetStretch(insets.left, insets.top, insets.right, insets.bottom);
    }
    if (rect.contains("anchor")) {
        const Vector2 anchor = vec("anchor");
        // Sets both anchors to one point. The separate members follow, so anchor (0.5, 0.5) with
        // anchorMax (1, 0.5) keeps the minimum at (0.5, 0.5) and moves just the maximum.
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
    // The offsets come after size and position, so they have the last word where both affect the
    // same edges.
    if (rect.contains("offsetMin")) {
        t.SetOffsetMin(vec("offsetMin"));
    }
    if (rect.contains("offsetMax")) {
        t.SetOffsetMax(vec("offsetMax"));
    }
    if (rect.contains("rotation")) {
        t.SetRotation(RectValue<float>(rect, "rotation", nodePath));
    }
    if (rect.contains("scale")) {
        const Json& scale = rect["scale"];
        // A single number scales both axes: 1.5 becomes (1.5, 1.5).
        t.SetScale(scale.is_number() ? Vector2{scale.get<float>(), scale.get<float>()}
                                     : vec("scale"));
    }
}

// Walks each target path from the scope's root or from the component's own node, picks the node or
// component found there, checks its type and hands all targets of a reference over in one assign
// call. Targets keep the order in which they are written.
void ScreenLayout::Resolve(const Pending& pending) {
    scene::Node& root = *pending.scope;
    for (const detail::RefTemplate& ref : pending.component->references) {
        const auto& reference = *ref.reference;
        std::vector<scene::Object*> targets;
        for (std::size_t i = 0; i < ref.targets.size(); ++i) {
            const detail::RefPath& target = ref.targets[i];
            // A lambda, so the path is built only for a fault. In a list it names the entry, for
            // example the one ending in [2] for the third target.
            const auto where = [&] {
                return reference.list ? Index(ref.jsonPath, i) : ref.jsonPath;
            };
            scene::Node* node = target.fromRoot ? &root : pending.node;
            for (const std::string& step : target.segments) {
                if (step == "..") {
                    // The limit is the scope's root, not the root of the whole tree: an instanced
                    // layout cannot reach into the layout around it, even though a parent node
                    // exists there.
                    if (node == &root) {
                        throw LayoutError(
                            where(), Quote(target.text) + ": goes above the root of the layout");
                    }
                    node = node->Parent();
                    continue;
                }
                scene::Node* next = nullptr;
                for (const auto& child : node->Children()) {
                    if (child->Name() == step) {
                        next = child.get();
                        break;
                    }
                }
                if (next == nullptr) {
                    throw LayoutError(where(), Quote(target.text) + ": no node " + Quote(step) +
                                                   " under " + Quote(node->Path()));
                }
                node = next;
            }
            scene::Object* object = nullptr;
            if (target.component != nullptr) {
                if (reference.wantsNode) {
                    throw LayoutError(where(), Quote(target.text) + ": " + Quote(reference.name) +
                                                   " refers to a node, not a component");
                }
                // The first matching component on the node wins when it has several of that type.
                for (const auto& component : node->Components()) {
                    if (target.component->IsInstance(*component)) {
                        object = component.get();
                        break;
                    }
                }
                if (object == nullptr) {
                    throw LayoutError(where(), Quote(target.text) + ": node " +
                                                   Quote(node->Path()) + " has no " +
                                                   target.component->Name() + " component");
                }
                // The path may name an existing component that the reference cannot hold, so its
                // type is checked before assign sees it.
                if (!reference.accepts(static_cast<scene::Component&>(*object))) {
                    throw LayoutError(where(), Quote(target.text) + ": the " +
                                                   target.component->Name() + " there is not a " +
                                                   reference.expected);
                }
            } else {
                // No component was named, so the reference itself chooses from the node what it
                // can hold; null means that the node has nothing suitable.
                object = reference.pick(*node);
                if (object == nullptr) {
                    throw LayoutError(where(), Quote(target.text) + ": node " +
                                                   Quote(node->Path()) + " has no " +
                                                   reference.expected + " component");
                }
            }
            targets.push_back(object);
        }
        // An empty list does not stop here: it is still assigned, as a list without entries.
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
