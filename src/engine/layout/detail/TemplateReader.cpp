/*
 * Turns the parsed JSON of one layout file into node, component and reference templates, throwing
 * a LayoutError with the JSON path at the first fault. ReadRoot fills `_parameters` and then
 * descends: ReadPlainNode reads a node's own members, ReadChildren its list, and ReadNode decides
 * for a child whether to read it here or hand it to the LayoutResolution. The resolution is given
 * this reader along with the node, so it can check values against the same parameters. Values are
 * stored as written; tokens and parameters are checked here but not replaced.
 */
#include "engine/layout/detail/TemplateReader.h"

#include "engine/layout/LayoutError.h"
#include "engine/layout/detail/JsonReading.h"
#include "engine/layout/detail/LayoutResolution.h"
#include "engine/theme/Theme.h"

namespace quendle::engine::layout::detail {

LayoutDefinition TemplateReader::ReadRoot(const Json& json, const std::string& key) {
    RequireObject(json, "$", "a node");
    if (json.contains("layout")) {
        throw LayoutError("$.layout",
                          "the root of a layout cannot instance another layout (make the "
                          "instance a child of the root)");
    }
    // The parameters go first because reading the tree checks its "@name" values against
    // `_parameters`; in the other order a declared parameter would be reported as unknown.
    if (const auto parameters = json.find("parameters"); parameters != json.end()) {
        ReadParameters(*parameters, "$.parameters");
    }
    LayoutDefinition definition;
    definition.root = ReadPlainNode(json, "$", &key);
    definition.parameters = _parameters;
    return definition;
}

void TemplateReader::ReadParameters(const Json& json, const std::string& path) {
    RequireObject(json, path, "\"parameters\"");
    for (const auto& [name, value] : json.items()) {
        const std::string parameterPath = Member(path, name);
        if (!theme::Theme::IsTokenName(name)) {
            throw LayoutError(parameterPath,
                              "a parameter name is made of letters, digits, dots and dashes");
        }
        // Defaults therefore cannot depend on one another or on their order in the file. A text
        // such as "@@home" counts as a literal and passes.
        if (FormOf(value) == ValueForm::Parameter) {
            throw LayoutError(parameterPath, "a parameter's default cannot be another parameter");
        }
        CheckValue(value, parameterPath);
        // Kept with its sign, so a default of "$accent" is still a token in the finished
        // definition.
        _parameters[name] = value;
    }
}

NodeTemplate TemplateReader::ReadNode(const Json& json, const std::string& path) {
    RequireObject(json, path, "a node");
    // The presence of "layout" alone makes the node an instance; its value is not looked at here.
    if (json.contains("layout")) {
        return _resolution.Instance(*this, json, path);
    }
    // Without a default name the child must bring its own "name", and "parameters" is refused on
    // it.
    return ReadPlainNode(json, path, nullptr);
}

void TemplateReader::CheckValue(const Json& value, const std::string& path) const {
    std::string_view name;
    // `name` views the string held by `value`, without its sign: "$accent" gives a token named
    // "accent", "@gap" a parameter named "gap", which passes only if ReadParameters stored it.
    // Numbers and texts like "$$5" are literals and return at once.
    switch (FormOf(value, &name)) {
        case ValueForm::Literal:
            return;
        case ValueForm::Token:
            if (!theme::Theme::IsTokenName(name)) {
                throw LayoutError(path, Quote(value.get_ref<const std::string&>()) +
                                            ": a token name is made of letters, digits, dots "
                                            "and dashes (\"$$\" writes a text starting with "
                                            "\"$\")");
            }
            return;
        case ValueForm::Parameter:
            if (!_parameters.contains(name)) {
                throw LayoutError(
                    path,
                    "unknown parameter " + Quote(value.get_ref<const std::string&>()) +
                        (_parameters.empty() ? std::string(" (the layout declares none; \"@@\" "
                                                           "writes a text starting with \"@\")")
                                             : " (parameters: " + JoinedNames(_parameters) + ")"));
            }
            return;
    }
}

NodeTemplate TemplateReader::ReadPlainNode(const Json& json, const std::string& path,
                                           const std::string* defaultName) {
    // Only ReadRoot passes a `defaultName`, so it also tells the root from other nodes and decides
    // whether "parameters" is an accepted member.
    if (defaultName != nullptr) {
        RejectUnknownMembers(
            json, path, {"name", "active", "rect", "components", "children", "parameters"}, "node");
    } else {
        RejectUnknownMembers(json, path, {"name", "active", "rect", "components", "children"},
                             "node");
    }
    NodeTemplate node;
    node.jsonPath = path;
    if (json.contains("name")) {
        node.name = ReadName(json, path);
    } else if (defaultName != nullptr) {
        node.name = *defaultName;
    } else {
        throw LayoutError(path, "a node needs a \"name\"");
    }
    ReadActiveAndRect(json, path, node);
    if (json.contains("components")) {
        const Json& components = json["components"];
        const std::string listPath = Member(path, "components");
        if (!components.is_array()) {
            throw LayoutError(listPath, "must be a list of components");
        }
        node.components.reserve(components.size());
        for (std::size_t i = 0; i < components.size(); ++i) {
            node.components.push_back(ReadComponent(components[i], Index(listPath, i)));
        }
    }
    ReadChildren(json, path, node.children);
    return node;
}

void TemplateReader::ReadActiveAndRect(const Json& json, const std::string& path,
                                       NodeTemplate& node) const {
    if (json.contains("active")) {
        node.active = ReadValue<bool>(json["active"], Member(path, "active"));
    }
    if (json.contains("rect")) {
        // The rect is replaced whole, not merged: members that an earlier rect of the node had and
        // this one lacks are gone.
        node.rect = json["rect"];
        const std::string rectPath = Member(path, "rect");
        RequireObject(node.rect, rectPath, "a rect");
        for (const auto& [member, value] : node.rect.items()) {
            // Tested before CheckValue, which would accept any token with a valid name.
            if (FormOf(value) == ValueForm::Token) {
                throw LayoutError(Member(rectPath, member),
                                  "a rect member may be a parameter, not a token");
            }
            CheckValue(value, Member(rectPath, member));
        }
        // The path follows the rect, so that messages about the rect point to where it was
        // written. ReadPlainNode has already set the same path; the line matters for a node that
        // arrives with a path from elsewhere, which keeps it when no rect is given.
        node.jsonPath = path;
    }
}

void TemplateReader::ReadChildren(const Json& json, const std::string& path,
                                  std::vector<NodeTemplate>& children) {
    const auto list = json.find("children");
    if (list == json.end()) {
        return;
    }
    const std::string listPath = Member(path, "children");
    if (!list->is_array()) {
        throw LayoutError(listPath, "must be a list of nodes");
    }
    // New children go behind those already in the vector, whose positions stay as they were. With
    // 2 present and 3 listed, room is made for 5; the new ones land at positions 2 to 4, while
    // their paths count 0 to 2 as in the JSON list.
    children.reserve(children.size() + list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        children.push_back(ReadNode((*list)[i], Index(listPath, i)));
    }
}

ComponentTemplate TemplateReader::ReadComponent(const Json& json, const std::string& path) const {
    RequireObject(json, path, "a component");
    ComponentTemplate component;
    component.jsonPath = path;
    if (!json.contains("type")) {
        throw LayoutError(path, "a component needs a \"type\"");
    }
    const auto typeName = ReadValue<std::string>(json["type"], Member(path, "type"));
    // Looked up before the loop because reference and property names are judged against this type,
    // wherever "type" stands in the object.
    component.type = _registry.Find(typeName);
    if (component.type == nullptr) {
        throw LayoutError(Member(path, "type"), "unknown component type " + Quote(typeName));
    }
    // "type", "enabled" and "refs" are taken before the property lookup, so a property with one of
    // these names could not be set from a layout.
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
                // A list reference needs an array, and an empty one gives no targets; null is
                // refused for it. A single reference may be null, which also leaves `targets`
                // empty, the mark for an unset reference.
                if (reference->list) {
                    if (!target.is_array()) {
                        throw LayoutError(refPath, "a list of references is required");
                    }
                    for (std::size_t i = 0; i < target.size(); ++i) {
                        ref.targets.push_back(ReadRefPath(target[i], Index(refPath, i)));
                    }
                } else if (!target.is_null()) {
                    ref.targets.push_back(ReadRefPath(target, refPath));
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
        std::string propertyPath = Member(path, name);
        // Has to run before the path is moved into the template below.
        CheckValue(value, propertyPath);
        component.properties.push_back(
            PropertyTemplate{property, value, nullptr, std::move(propertyPath)});
    }
    return component;
}

// Splits a path from the outside in: type, leading slash, steps. "/panel/./../title#Label" gives
// the component Label, `fromRoot` true and the segments "panel", ".." and "title". "#Label" alone
// gives a component and no segments. `text` views `ref.text`, which must stay unchanged while the
// path is split.
RefPath TemplateReader::ReadRefPath(const Json& json, const std::string& path) const {
    RefPath ref;
    ref.text = ReadValue<std::string>(json, path);
    std::string_view text = ref.text;
    if (const auto hash = text.find('#'); hash != std::string_view::npos) {
        const std::string_view typeName = text.substr(hash + 1);
        ref.component = _registry.Find(typeName);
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
        // Refuses "a//b" and "//a", where a second slash follows the one removed above. A trailing
        // slash, as in "a/", leaves `text` empty and ends the loop without a fault.
        if (segment.empty()) {
            throw LayoutError(path, Quote(ref.text) + ": empty step in the path");
        }
        if (segment != ".") {
            ref.segments.emplace_back(segment);
        }
        // The test for npos ends the loop after the last step: npos + 1 wraps to 0, so substr
        // would return the same text again and again.
        text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    }
    return ref;
}

}  // namespace quendle::engine::layout::detail
