/*
 * Fetches a theme's source from the assets folder and parses it, turning a parse failure into an
 * AssetLoadError that names the key and the file.
 */
#include "settings/theme/FolderThemeSource.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/assets/AssetLoadError.h"
#include "engine/theme/ThemeAssetTraits.h"

namespace quendle::settings::theme {

FolderThemeSource::FolderThemeSource(std::shared_ptr<const engine::assets::AssetFiles> folder)
    : _folder(std::move(folder)) {
    if (!_folder) {
        throw std::invalid_argument("FolderThemeSource needs an assets folder");
    }
}

std::shared_ptr<const engine::theme::Theme> FolderThemeSource::Load(const std::string& key) const {
    // Read stays outside the try because the handler needs source.relativePath, so its own
    // exceptions reach the caller unchanged.
    const engine::assets::AssetSource source =
        _folder->Read(key, engine::assets::AssetKind::Theme, "theme");
    try {
        return engine::assets::AssetTraits<engine::theme::Theme>::Read(source);
    } catch (const std::exception& e) {
        throw engine::assets::AssetLoadError::About(key, source.relativePath, e.what());
    }
}

}  // namespace quendle::settings::theme
