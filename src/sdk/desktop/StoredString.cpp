/*
 * Reads a whole file as JSON and picks out one text member, for simulators that restore their
 * state at start-up.
 */
#include "sdk/desktop/StoredString.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quendle::sdk::desktop {

std::optional<std::string> StoredString(const std::filesystem::path& file, const char* member) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken or empty text gives a discarded value, which the next
    // check turns into no result.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto found = json.find(member);
    if (found == json.end() || !found->is_string() ||
        found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace quendle::sdk::desktop
