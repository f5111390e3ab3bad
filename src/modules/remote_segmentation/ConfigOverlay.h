#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "modules/remote_segmentation/detail/OverlaySchema.h"
#include "utils/field_json/FieldJson.h"
#include "utils/field_json/ReadStatus.h"

namespace quendle::modules::remote_segmentation {

/// How a configuration text (a cached copy or a backend answer) is applied onto the live
/// configuration: by the field JSON reading of the records, at every depth. A member the text
/// leaves out keeps its value; a nested object is applied onto the existing one; an array
/// replaces the current one; a member with no field (spelled differently) changes nothing.
///
/// Answers carry much the game does not read (sections for other clients, the envelope's
/// "error" and "sig"), so the text is parsed with simdjson, which checks all of it (syntax,
/// UTF-8, nesting up to field JSON's limit) more than ten times faster than building a whole
/// nlohmann document, and only the members the records name are handed to field JSON. What it
/// accepts is what field JSON accepts, with one difference: an integer beyond 64 bits anywhere
/// in the text is refused (nlohmann would read it as a floating-point number).
class ConfigOverlay {
public:
    /// Applies `text` onto `target`, all or nothing. Refused, leaving `target` exactly as it
    /// was, with the reason: text that is not JSON (or nests deeper than
    /// `utils::field_json::MaxNestingDepth`), a value that is not an object, a member whose type
    /// does not fit its field.
    template <class TConfig>
    static utils::field_json::ReadStatus Apply(std::string_view text, TConfig& target) {
        nlohmann::ordered_json known;
        auto status = KeepKnownMembers(text, detail::SchemaOf<TConfig>(), known);
        if (!status) {
            return status;
        }
        return utils::field_json::OverlayJson(known, target);
    }

    /// The members of `text` that `schema` names, as a JSON value; the text must be an object.
    static utils::field_json::ReadStatus KeepKnownMembers(std::string_view text,
                                                          const detail::OverlaySchema& schema,
                                                          nlohmann::ordered_json& known);
};

}  // namespace quendle::modules::remote_segmentation
