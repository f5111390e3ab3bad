#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/ComponentDescriptor.h"
#include "engine/layout/JsonValue.h"

// The parsed form of a layout that ScreenLayout builds trees from, with its instances written
// out: every node of an instanced layout is copied in, its paths in messages naming the chain.
namespace quendle::engine::layout::detail {

struct RefPath {
    std::string text;  // as written, for messages
    bool fromRoot = false;
    std::vector<std::string> segments;               // names and ".." steps
    const ComponentDescriptor* component = nullptr;  // "#Type", or null
};

struct RefTemplate {
    const ComponentDescriptor::Reference* reference = nullptr;
    std::vector<RefPath> targets;  // empty: null (left unset)
    std::string jsonPath;
};

struct PropertyTemplate {
    const ComponentDescriptor::Property* property = nullptr;
    /// As written ("$token", "@parameter", "$$" and "@@" escapes) until the layout is
    /// finished; then a literal, or the token's name in `token`.
    Json value;
    std::shared_ptr<const std::string> token;
    std::string jsonPath;
};

struct ComponentTemplate {
    const ComponentDescriptor* type = nullptr;
    std::optional<bool> enabled;
    std::vector<PropertyTemplate> properties;
    std::vector<RefTemplate> references;
    std::string jsonPath;
};

struct NodeTemplate {
    std::string name;
    bool active = true;
    Json rect;  // null: stretched over the parent
    std::vector<ComponentTemplate> components;
    std::vector<NodeTemplate> children;
    std::string jsonPath;  // where its rect is written
    /// The root of an instance: references of its components and of its first `ownChildren`
    /// children (those of the instanced layout) resolve inside it; the children after them
    /// were added by the instancing node and resolve where it stands.
    bool instanceRoot = false;
    std::size_t ownChildren = 0;
};

/// One layout file read: its parameters with their defaults, and its tree, in which property
/// values may still name those parameters.
struct LayoutDefinition {
    Json parameters = Json::object();
    NodeTemplate root;
};

/// How a written value is meant.
enum class ValueForm {
    Literal,
    Token,      // "$name"
    Parameter,  // "@name"
};

/// The form of `value` and, for a token or a parameter, its name (without the sign). "$$..."
/// and "@@..." are literals (the text with one sign less).
inline ValueForm FormOf(const Json& value, std::string_view* name = nullptr) {
    if (!value.is_string()) {
        return ValueForm::Literal;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || (text[0] != '$' && text[0] != '@') ||
        (text.size() > 1 && text[1] == text[0])) {
        return ValueForm::Literal;
    }
    if (name != nullptr) {
        *name = std::string_view(text).substr(1);
    }
    return text[0] == '$' ? ValueForm::Token : ValueForm::Parameter;
}

}  // namespace quendle::engine::layout::detail
