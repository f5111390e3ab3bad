/*
 * Expands a layout and the layouts it instances into one self-contained template tree. Read parses
 * a text and hands it to a TemplateReader, which is given this object to deal with instancing
 * nodes. For such a node, Instance gets the definition through Instanced, copies its tree with the
 * parameters filled in, applies the overrides and appends the added children. The stack of keys
 * being read exposes cycles, and finished definitions are kept for further instances. ReadLayout
 * runs Finish last, once over the expanded tree, to settle tokens and escaped text.
 */
#include "engine/layout/detail/LayoutResolution.h"

#include <algorithm>
#include <exception>

#include "engine/layout/LayoutError.h"
#include "engine/layout/detail/JsonReading.h"
#include "engine/layout/detail/TemplateReader.h"

namespace quendle::engine::layout::detail {

namespace {

// Replaces one level only and returns a reference to either argument, so both must outlive its
// use. The result may again be a parameter, one of the layout around the instance; it is filled in
// when that layout is copied or finished in turn.
const Json& Substituted(const Json& value, const Json& parameters) {
    std::string_view name;
    if (FormOf(value, &name) == ValueForm::Parameter) {
        return *parameters.find(name);  // the reader let through declared parameters only
    }
    return value;
}

// The rect members that name a parameter, replaced by its value.
void SubstituteRect(Json& rect, const Json& parameters) {
    if (!rect.is_object()) {
        return;
    }
    // Looks at whole member values only; a parameter inside an array is not replaced.
    for (auto& [member, value] : rect.items()) {
        if (FormOf(value) == ValueForm::Parameter) {
            value = Substituted(value, parameters);
        }
    }
}

// A copy of an instanced layout's tree for one instance: its own parameters replaced by the
// instance's values, every path in messages prefixed with where the instance stands.
NodeTemplate Copy(const NodeTemplate& source, const std::string& prefix, const Json& parameters) {
    NodeTemplate node;
    node.name = source.name;
    node.active = source.active;
    node.rect = source.rect;
    SubstituteRect(node.rect, parameters);
    // Nested instances gain their prefixes from the inside out: the inner copy adds its own, then
    // the outer copy puts another in front, so a message reads from the outermost layout inwards.
    node.jsonPath = prefix + source.jsonPath;
    // Kept so that an instance nested in the source still forms its own scope for references when
    // the tree is built.
    node.instanceRoot = source.instanceRoot;
    node.ownChildren = source.ownChildren;
    node.components.reserve(source.components.size());
    for (const ComponentTemplate& from : source.components) {
        ComponentTemplate& component = node.components.emplace_back();
        component.type = from.type;
        component.enabled = from.enabled;
        component.jsonPath = prefix + from.jsonPath;
        component.properties.reserve(from.properties.size());
        for (const PropertyTemplate& property : from.properties) {
            // The token stays null here because an override may still replace the value; Finish
            // sets it when the tree is complete.
            component.properties.push_back(PropertyTemplate{property.property,
                                                            Substituted(property.value, parameters),
                                                            nullptr, prefix + property.jsonPath});
        }
        // Reference paths are copied unchanged, since they resolve against the instance's root at
        // build time. Only the location used in messages gets the prefix.
        component.references = from.references;
        for (RefTemplate& reference : component.references) {
            reference.jsonPath.insert(0, prefix);
        }
    }
    node.children.reserve(source.children.size());
    for (const NodeTemplate& child : source.children) {
        node.children.push_back(Copy(child, prefix, parameters));
    }
    return node;
}

std::string NamesOf(const Json& parameters) {
    return parameters.empty() ? "it declares none" : "parameters: " + JoinedNames(parameters);
}

}  // namespace

NodeTemplate LayoutResolution::ReadLayout(const std::string& key, std::string_view text) {
    LayoutDefinition definition = Read(key, text);
    // The outermost layout has no instance to supply values, so its declared defaults are used.
    Finish(definition.root, definition.parameters);
    // A member of a local is not moved implicitly on return; without std::move the whole tree
    // would be copied.
    return std::move(definition.root);
}

LayoutDefinition LayoutResolution::Read(const std::string& key, std::string_view text) {
    Json json;
    try {
        json = Json::parse(text, nullptr, true, true);  // comments allowed
    } catch (const nlohmann::json::exception& e) {
        throw LayoutError("$", std::string("not valid JSON: ") + e.what());
    }
    // The key stays on the stack while the reader works, so that instances met inside this layout
    // can be checked against it.
    _reading.push_back(key);
    TemplateReader reader(_registry, *this);
    LayoutDefinition definition = reader.ReadRoot(json, key);
    _reading.pop_back();
    return definition;
}

const LayoutDefinition& LayoutResolution::Instanced(const std::string& key,
                                                    const std::string& where,
                                                    const std::string& prefix) {
    // Comes before the lookup because a layout still being read has no stored definition yet, and
    // reading it again would recurse without end. If A instances B and B instances A, the message
    // ends in "A -> B -> A".
    if (std::find(_reading.begin(), _reading.end(), key) != _reading.end()) {
        std::string chain;
        for (const std::string& reading : _reading) {
            chain += reading + " -> ";
        }
        throw LayoutError(where, "layout cycle: " + chain + key);
    }
    // A layout instanced many times is resolved and parsed once; each instance then takes its own
    // copy.
    if (const auto it = _definitions.find(key); it != _definitions.end()) {
        return it->second;
    }
    if (!_resolver) {
        throw LayoutError(where, "the layout " + Quote(key) +
                                     " cannot be instanced: this layout is read without the "
                                     "layouts of an assets folder");
    }
    std::optional<std::string> text;
    try {
        text = _resolver(key);
    } catch (const std::exception& e) {
        throw LayoutError(where, e.what());
    }
    if (!text) {
        throw LayoutError(where, "unknown layout " + Quote(key));
    }
    try {
        LayoutDefinition definition = Read(key, *text);
        return _definitions.emplace(key, std::move(definition)).first->second;
    } catch (const LayoutError& e) {
        // Faults in finding the layout are reported at `where`, the instancing node's member. A
        // fault within its text has a path of that other file, so the prefix goes in front to show
        // how it was reached.
        throw LayoutError(prefix + e.JsonPath(), e.Fault());  // a fault inside that layout
    }
}

NodeTemplate LayoutResolution::Instance(TemplateReader& reader, const Json& json,
                                        const std::string& path) {
    // Tested ahead of the general member check to give a message that says what to do instead.
    if (json.contains("components")) {
        throw LayoutError(Member(path, "components"),
                          "an instancing node has no components of its own: set those of the "
                          "instanced layout with \"overrides\", or add a child");
    }
    RejectUnknownMembers(
        json, path, {"name", "layout", "rect", "active", "parameters", "overrides", "children"},
        "instancing node");
    // ReadName indexes the member directly, so its presence has to be established first.
    if (!json.contains("name")) {
        throw LayoutError(path, "an instancing node needs a \"name\"");
    }
    std::string name = ReadName(json, path);
    const std::string layoutPath = Member(path, "layout");
    const auto key = ReadValue<std::string>(json["layout"], layoutPath);

    const std::string prefix = path + " (instance of " + Quote(key) + "): ";
    const LayoutDefinition* definition = &Instanced(key, layoutPath, prefix);

    // Starts from the declared defaults; the values given by the instance then replace them one by
    // one, and the rest stay.
    Json parameters = definition->parameters;
    if (const auto given = json.find("parameters"); given != json.end()) {
        const std::string parametersPath = Member(path, "parameters");
        RequireObject(*given, parametersPath, "\"parameters\"");
        for (const auto& [parameter, value] : given->items()) {
            const std::string parameterPath = Member(parametersPath, parameter);
            if (!definition->parameters.contains(parameter)) {
                throw LayoutError(parameterPath, Quote(key) + " has no parameter " +
                                                     Quote(parameter) + " (" +
                                                     NamesOf(definition->parameters) + ")");
            }
            reader.CheckValue(value, parameterPath);
            parameters[parameter] = value;
        }
    }

    // From here on `node` belongs to the instancing layout: its name, rect and overrides are laid
    // over the copy, and parameters in them are those of the instancing layout, as the
    // substitution is already done.
    NodeTemplate node = Copy(definition->root, prefix, parameters);
    node.name = std::move(name);
    node.instanceRoot = true;
    // Has to be recorded before ReadChildren appends to the same list, because the build tells the
    // instance's own children from the added ones by this count.
    node.ownChildren = node.children.size();
    reader.ReadActiveAndRect(json, path, node);
    // Applied before the added children are read, so an override can reach only nodes that come
    // from the instanced layout.
    if (const auto overrides = json.find("overrides"); overrides != json.end()) {
        const std::string overridesPath = Member(path, "overrides");
        RequireObject(*overrides, overridesPath, "\"overrides\"");
        for (const auto& [target, value] : overrides->items()) {
            Override(node, target, value, overridesPath + "[" + Quote(target) + "]", reader);
        }
    }
    reader.ReadChildren(json, path, node.children);
    return node;
}

void LayoutResolution::Override(NodeTemplate& root, const std::string& key, const Json& value,
                                const std::string& path, const TemplateReader& reader) const {
    const auto hash = key.find('#');
    // The dot is searched for after the '#' because node names may contain dots. In
    // "Grid/Cell#Image.color" the '#' is at 9 and the dot at 15, giving "Grid/Cell", "Image" and
    // "color". An empty type or property name is refused.
    const auto dot = hash == std::string::npos ? std::string::npos : key.find('.', hash);
    if (dot == std::string::npos || dot == hash + 1 || dot + 1 == key.size()) {
        throw LayoutError(path, "an override is written \"<node path>#<Type>.<property>\"");
    }
    const std::string_view nodePath = std::string_view(key).substr(0, hash);
    const std::string typeName = key.substr(hash + 1, dot - hash - 1);
    const std::string propertyName = key.substr(dot + 1);

    NodeTemplate* node = &root;
    std::string walked;
    // Both "#Image.color" and ".#Image.color" address the instance's root.
    if (nodePath != "." && !nodePath.empty()) {
        std::string_view rest = nodePath;
        while (true) {
            const auto slash = rest.find('/');
            const std::string_view step = rest.substr(0, slash);
            const auto child =
                std::find_if(node->children.begin(), node->children.end(),
                             [step](const NodeTemplate& c) { return c.name == step; });
            // An empty step, as in "Grid//Cell" or "Grid/", is refused as well.
            if (step.empty() || child == node->children.end()) {
                throw LayoutError(path,
                                  "no node " + Quote(step) + " under " +
                                      (walked.empty() ? "the instance's root" : Quote(walked)));
            }
            node = &*child;
            walked += (walked.empty() ? "" : "/") + std::string(step);
            if (slash == std::string_view::npos) {
                break;
            }
            rest = rest.substr(slash + 1);
        }
    }
    const ComponentDescriptor* type = reader.Registry().Find(typeName);
    if (type == nullptr) {
        throw LayoutError(path, "unknown component type " + Quote(typeName));
    }
    // Compares descriptors by address and takes the first component of the type; a second one of
    // the same type on the node cannot be addressed.
    const auto component =
        std::find_if(node->components.begin(), node->components.end(),
                     [type](const ComponentTemplate& c) { return c.type == type; });
    if (component == node->components.end()) {
        throw LayoutError(
            path, (walked.empty() ? std::string("the instance's root") : "node " + Quote(walked)) +
                      " has no " + typeName + " component");
    }
    const auto* property = type->FindProperty(propertyName);
    if (property == nullptr) {
        throw LayoutError(path, typeName + " has no property " + Quote(propertyName) +
                                    " (properties: " + type->PropertyNames() + ")");
    }
    reader.CheckValue(value, path);
    const auto existing =
        std::find_if(component->properties.begin(), component->properties.end(),
                     [property](const PropertyTemplate& p) { return p.property == property; });
    if (existing != component->properties.end()) {
        existing->value = value;
        // The path moves along with the value, so a fault found while building points to the
        // override and not to the instanced layout.
        existing->jsonPath = path;
    } else {
        component->properties.push_back(PropertyTemplate{property, value, nullptr, path});
    }
}

// Must run once per tree, because each pass takes a sign off escaped text: "$$$a" becomes "$$a",
// and a second pass would make it "$a". Stored definitions are therefore left unfinished.
void LayoutResolution::Finish(NodeTemplate& node, const Json& parameters) {
    SubstituteRect(node.rect, parameters);
    for (ComponentTemplate& component : node.components) {
        for (PropertyTemplate& property : component.properties) {
            // Parameters go first, since a default may itself be a token or escaped text, which
            // the switch below then handles.
            if (FormOf(property.value) == ValueForm::Parameter) {
                property.value = Substituted(property.value, parameters);
            }
            std::string_view name;
            switch (FormOf(property.value, &name)) {
                case ValueForm::Token: {
                    // Properties that name the same token share one string, which the build passes
                    // on to the theme applier.
                    auto it = _tokens.find(name);
                    if (it == _tokens.end()) {
                        it = _tokens
                                 .emplace(std::string(name),
                                          std::make_shared<const std::string>(name))
                                 .first;
                    }
                    property.token = it->second;
                    break;
                }
                case ValueForm::Literal:
                    if (property.value.is_string()) {
                        auto& text = property.value.get_ref<std::string&>();
                        // "$$5" becomes "$5" and "@@" becomes "@". The size test leaves a lone "$"
                        // or "@" alone and keeps text[1] within the string.
                        if (text.size() > 1 && (text[0] == '$' || text[0] == '@') &&
                            text[1] == text[0]) {
                            text.erase(0, 1);  // "$$", "@@": the text with one sign less
                        }
                    }
                    break;
                case ValueForm::Parameter:
                    break;  // a default is never a parameter (the reader refuses it)
            }
        }
    }
    for (NodeTemplate& child : node.children) {
        // The same parameters serve the whole tree: copied instances already had their own
        // replaced, so those left belong to the outermost layout.
        Finish(child, parameters);
    }
}

}  // namespace quendle::engine::layout::detail
