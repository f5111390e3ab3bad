#include "utils/field_json/FieldJson.h"

#include <vector>

namespace quendle::utils::field_json {

namespace {

// Counts nesting in one pass without recursion, skipping brackets inside strings. Only the depth
// is judged here; everything else about the text is left to the parser.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                if (++depth > MaxNestingDepth) {
                    return true;
                }
                break;
            case '}':
            case ']':
                --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

std::string_view TypeName(const nlohmann::ordered_json& json) {
    return json.type_name();
}

}  // namespace

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ReadResult<nlohmann::ordered_json> Parse(std::string_view text) {
    // nlohmann's reader stops at a NUL byte as at the end of the input, so "{}\0anything" would
    // read as "{}". JSON text never holds a raw NUL (a string writes it as \u0000).
    if (text.find('\0') != std::string_view::npos) {
        return ReadResult<nlohmann::ordered_json>::Failure("JSON text holds a NUL byte");
    }
    if (NestsTooDeep(text)) {
        return ReadResult<nlohmann::ordered_json>::Failure(
            "JSON nests deeper than " + std::to_string(MaxNestingDepth) + " levels");
    }
    try {
        return ReadResult<nlohmann::ordered_json>::Success(
            nlohmann::ordered_json::parse(text.begin(), text.end()));
    } catch (const nlohmann::ordered_json::exception& error) {
        return ReadResult<nlohmann::ordered_json>::Failure(error.what());
    }
}

namespace detail {

std::string Path::ToString() const {
    std::vector<const Path*> chain;
    for (const Path* p = this; p != nullptr; p = p->parent) {
        chain.push_back(p);
    }
    std::string text = "$";
    // The last entry is the root, which has neither a member nor an index.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        // Appended piece by piece: g++ 12 at -O3 misreports `"[" + std::string` (-Wrestrict).
        if ((*it)->isIndex) {
            text.push_back('[');
            text.append(std::to_string((*it)->index));
            text.push_back(']');
        } else {
            text.push_back('.');
            text.append((*it)->member);
        }
    }
    return text;
}

void ThrowMismatch(const Path& path, std::string_view expected,
                   const nlohmann::ordered_json& found) {
    throw FieldJsonError(path.ToString() + ": expected " + std::string(expected) + ", found " +
                         std::string(TypeName(found)));
}

void ThrowOutOfRange(const Path& path, const nlohmann::ordered_json& found,
                     std::string_view fieldType) {
    throw FieldJsonError(path.ToString() + ": the number " + Dump(found) + " does not fit " +
                         std::string(fieldType));
}

}  // namespace detail

}  // namespace quendle::utils::field_json
