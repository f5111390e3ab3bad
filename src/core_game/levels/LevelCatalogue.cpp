/*
 * Reads a JSON catalogue of level strings and writes one back as text. Parse narrows the document
 * step by step and returns at the first mismatch, so a catalogue is handed out only when every
 * entry is a string.
 */
#include "core_game/levels/LevelCatalogue.h"

#include <nlohmann/json.hpp>

namespace quendle::core_game::levels {

ParseResult<LevelCatalogue> LevelCatalogue::Parse(std::string_view json) {
    // The last argument switches off exceptions, so malformed text comes back as a discarded value
    // that the next test catches.
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        return LevelError{LevelErrorKind::BadJson, "the catalogue is not valid JSON"};
    }
    if (!document.is_object()) {
        return LevelError{LevelErrorKind::BadCatalogue, "the catalogue is not a JSON object"};
    }
    const auto levels = document.find(LevelsMember);
    if (levels == document.end() || !levels->is_array()) {
        return LevelError{LevelErrorKind::BadCatalogue, "the catalogue has no \"levels\" array"};
    }
    LevelCatalogue catalogue;
    catalogue.Levels.reserve(levels->size());
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& entry = (*levels)[i];
        if (!entry.is_string()) {
            // The message counts entries from 1, so level number 0 is reported as entry 1.
            return LevelError{LevelErrorKind::BadCatalogue,
                              "entry " + std::to_string(i + 1) + " of \"levels\" is " +
                                  entry.type_name() + ", not a string"};
        }
        catalogue.Levels.push_back(entry.get<std::string>());
    }
    return catalogue;
}

std::string LevelCatalogue::ToJson() const {
    std::string text = "{\n  \"";
    text += LevelsMember;
    text += "\": [";
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        // dump adds the quotes and escapes special characters; the layout around it is written by
        // hand to keep one level per line.
        text += nlohmann::json(Levels[i]).dump();
    }
    text += Levels.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

}  // namespace quendle::core_game::levels
