#pragma once

#include <string_view>

namespace quendle::engine::assets {

/// What an asset file holds, decided by where it lies in the assets folder (see AssetIndex).
enum class AssetKind {
    /// A screen layout: `layouts/<Key>.json`, instantiated into node trees.
    Layout,
    /// A text asset: `<Key>.json` or `<Key>.txt` directly in the assets folder.
    Text,
    /// A configuration asset: `configs/<Key>.json`, read into a typed record.
    Config,
    /// A theme: `themes/<Key>.json`, the named tokens layouts take their colours and sizes from.
    Theme,
};

constexpr std::string_view AssetKindName(AssetKind kind) noexcept {
    switch (kind) {
        case AssetKind::Layout:
            return "screen layout";
        case AssetKind::Text:
            return "text asset";
        case AssetKind::Config:
            return "configuration asset";
        case AssetKind::Theme:
            return "theme";
    }
    return "asset";
}

}  // namespace quendle::engine::assets
