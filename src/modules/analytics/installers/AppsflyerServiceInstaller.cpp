/*
 * Builds the installer from settings text, so that malformed configuration fails before any
 * binding is made.
 */
#include "modules/analytics/installers/AppsflyerServiceInstaller.h"

#include <stdexcept>
#include <string>

#include "utils/field_json/FieldJson.h"

namespace quendle::modules::analytics::installers {

AppsflyerServiceInstaller AppsflyerServiceInstaller::FromSettingsJson(std::string_view text) {
    auto read = utils::field_json::Read<AppsflyerModuleSettings>(text);
    // The prefix names the asset, since the reader's error alone need not say which settings
    // failed.
    if (!read) {
        throw std::invalid_argument("AppsflyerModuleSettings: " + read.Error());
    }
    return AppsflyerServiceInstaller(std::move(read).Value());
}

}  // namespace quendle::modules::analytics::installers
