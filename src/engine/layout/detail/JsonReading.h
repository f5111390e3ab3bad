#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/layout/JsonValue.h"
#include "engine/layout/LayoutError.h"

// Small pieces the layout reader uses everywhere: JSON paths for messages and checked reads.
namespace quendle::engine::layout::detail {

inline std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

inline std::string Member(const std::string& path, std::string_view name) {
    return path + "." + std::string(name);
}

inline std::string Index(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

inline void RequireObject(const Json& json, const std::string& path, const char* what) {
    if (!json.is_object()) {
        throw LayoutError(path, std::string(what) + " must be a JSON object");
    }
}

/// The first member of `json` that is not `allowed`, or null.
inline const std::string* FindUnknownMember(const Json& json,
                                            std::initializer_list<std::string_view> allowed) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& name = it.key();  // the object's own key, not a copy
        bool known = false;
        for (std::string_view a : allowed) {
            known = known || name == a;
        }
        if (!known) {
            return &name;
        }
    }
    return nullptr;
}

inline void RejectUnknownMembers(const Json& json, const std::string& path,
                                 std::initializer_list<std::string_view> allowed,
                                 const char* what) {
    if (const std::string* name = FindUnknownMember(json, allowed)) {
        std::string list;
        for (std::string_view a : allowed) {
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        throw LayoutError(Member(path, *name),
                          "unknown " + std::string(what) + " member (known: " + list + ")");
    }
}

template <class V>
V ReadValue(const Json& json, const std::string& path) {
    try {
        return JsonValue<V>::Read(json);
    } catch (const std::exception& e) {
        throw LayoutError(path, e.what());
    }
}

/// The `name` of the node `json` at `path`, which must be usable in paths (not empty, not "."
/// or "..", without '/' or '#').
inline std::string ReadName(const Json& json, const std::string& path) {
    auto name = ReadValue<std::string>(json["name"], Member(path, "name"));
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/#") != std::string::npos) {
        throw LayoutError(Member(path, "name"),
                          "a node name must not be empty, \".\" or \"..\", nor contain '/' or '#'");
    }
    return name;
}

/// The member names of `object`, joined by ", ".
inline std::string JoinedNames(const Json& object) {
    std::string names;
    for (const auto& [name, value] : object.items()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

}  // namespace quendle::engine::layout::detail
