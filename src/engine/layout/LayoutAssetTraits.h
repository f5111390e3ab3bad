#pragma once

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/AssetType.h"
#include "engine/layout/FolderLayoutReader.h"
#include "engine/layout/ScreenLayout.h"

namespace quendle::engine::assets {

/// Screen layouts (`layouts/<Key>.json`) load as layout::ScreenLayout, read by
/// layout::FolderLayoutReader (global component registry, instances from the same folder,
/// tokens from the global theme): `provider.LoadAsset<layout::ScreenLayout>("MainMenu", token)`.
template <>
struct AssetTraits<layout::ScreenLayout> {
    static AssetType Type() {
        return AssetType{typeid(layout::ScreenLayout), "screen layout", AssetKind::Layout,
                         [](const AssetSource& source) -> std::shared_ptr<const void> {
                             return layout::FolderLayoutReader::Read(source);
                         }};
    }
};

}  // namespace quendle::engine::assets
