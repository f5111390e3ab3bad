#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/AssetType.h"
#include "engine/theme/Theme.h"

namespace quendle::engine::assets {

/// Themes (`themes/<Key>.json`) load as theme::Theme, their bases read from the same folder
/// within the load: `provider.LoadAsset<theme::Theme>("Dark", token)`.
template <>
struct AssetTraits<theme::Theme> {
    static AssetType Type() {
        return AssetType{
            typeid(theme::Theme), "theme", AssetKind::Theme,
            [](const AssetSource& source) -> std::shared_ptr<const void> { return Read(source); }};
    }

    /// Reads a theme file (and its bases, from the file's folder when it has one).
    static std::shared_ptr<const theme::Theme> Read(const AssetSource& source) {
        theme::Theme::BaseResolver bases;
        if (source.folder) {
            bases = [folder = source.folder](const std::string& key) -> std::optional<std::string> {
                if (folder->Index().Find(key) == nullptr) {
                    return std::nullopt;
                }
                return folder->Read(key, AssetKind::Theme, "theme").text;
            };
        }
        return theme::Theme::Parse(source.key, source.text, bases);
    }
};

}  // namespace quendle::engine::assets
