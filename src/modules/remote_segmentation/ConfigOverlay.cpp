#include "modules/remote_segmentation/ConfigOverlay.h"

#include <simdjson.h>

#include <cstdint>
#include <string>

namespace quendle::modules::remote_segmentation {

namespace {

using detail::OverlaySchema;
using Json = nlohmann::ordered_json;

// Depth is bounded by the parser's limit, so the recursion is too.
Json Whole(simdjson::dom::element element) {
    switch (element.type()) {
        case simdjson::dom::element_type::OBJECT: {
            Json object = Json::object();
            for (const auto field : simdjson::dom::object(element)) {
                // operator[]: a repeated key keeps its last value, as nlohmann's own parser does.
                object[std::string(field.key)] = Whole(field.value);
            }
            return object;
        }
        case simdjson::dom::element_type::ARRAY: {
            Json array = Json::array();
            for (const auto item : simdjson::dom::array(element)) {
                array.push_back(Whole(item));
            }
            return array;
        }
        case simdjson::dom::element_type::STRING:
            return std::string(std::string_view(element));
        case simdjson::dom::element_type::INT64:
            return std::int64_t(element);
        case simdjson::dom::element_type::UINT64:
            return std::uint64_t(element);
        case simdjson::dom::element_type::DOUBLE:
            return double(element);
        case simdjson::dom::element_type::BOOL:
            return bool(element);
        case simdjson::dom::element_type::NULL_VALUE:
            return nullptr;
    }
    return nullptr;
}

// What a field JSON reading of `schema` would look at. A value of another JSON type than the
// schema expects is kept whole, so the reading reports the mismatch with its usual message.
Json Known(simdjson::dom::element element, const OverlaySchema& schema) {
    switch (schema.kind) {
        case OverlaySchema::Kind::Record: {
            if (!element.is_object()) {
                break;
            }
            Json object = Json::object();
            for (const auto field : simdjson::dom::object(element)) {
                for (const auto& member : schema.members) {
                    if (member.name == field.key) {
                        object[std::string(member.name)] = Known(field.value, member.schema());
                        break;
                    }
                }
            }
            return object;
        }
        case OverlaySchema::Kind::Array: {
            if (!element.is_array()) {
                break;
            }
            const auto& item = schema.element();
            Json array = Json::array();
            for (const auto value : simdjson::dom::array(element)) {
                array.push_back(Known(value, item));
            }
            return array;
        }
        case OverlaySchema::Kind::Map: {
            if (!element.is_object()) {
                break;
            }
            const auto& item = schema.element();
            Json object = Json::object();
            for (const auto field : simdjson::dom::object(element)) {
                object[std::string(field.key)] = Known(field.value, item);
            }
            return object;
        }
        case OverlaySchema::Kind::Whole:
            break;
    }
    return Whole(element);
}

}  // namespace

utils::field_json::ReadStatus ConfigOverlay::KeepKnownMembers(std::string_view text,
                                                              const detail::OverlaySchema& schema,
                                                              nlohmann::ordered_json& known) {
    // A UTF-8 byte order mark is not JSON, but nlohmann's reader (and field JSON with it) skips
    // one at the start; so does this.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    simdjson::dom::parser parser;
    // simdjson's limit is one above the deepest nesting it accepts (field JSON counts the
    // outermost value as level 1 and accepts MaxNestingDepth levels).
    if (parser.allocate(text.size(), utils::field_json::MaxNestingDepth + 1) != simdjson::SUCCESS) {
        return utils::field_json::ReadStatus::Failure("not enough memory to read the JSON");
    }
    simdjson::dom::element root;
    // The text is copied into a padded buffer (simdjson reads a little past the end).
    const auto error = parser.parse(text.data(), text.size(), true).get(root);
    if (error != simdjson::SUCCESS) {
        return utils::field_json::ReadStatus::Failure(std::string("not valid JSON: ") +
                                                      simdjson::error_message(error));
    }
    if (!root.is_object()) {
        return utils::field_json::ReadStatus::Failure("the configuration is not a JSON object");
    }
    known = Known(root, schema);
    return utils::field_json::ReadStatus::Success();
}

}  // namespace quendle::modules::remote_segmentation
