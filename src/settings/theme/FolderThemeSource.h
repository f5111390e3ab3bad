#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetFiles.h"
#include "settings/theme/IThemeSource.h"

namespace quendle::settings::theme {

/// The themes of an assets folder (`themes/<Key>.json`, with their bases), read as the
/// catalogue reads them.
class FolderThemeSource final : public IThemeSource {
public:
    explicit FolderThemeSource(std::shared_ptr<const engine::assets::AssetFiles> folder);

    /// Throws engine::assets::AssetLoadError naming the key, the file and the fault.
    std::shared_ptr<const engine::theme::Theme> Load(const std::string& key) const override;

private:
    std::shared_ptr<const engine::assets::AssetFiles> _folder;
};

}  // namespace quendle::settings::theme
