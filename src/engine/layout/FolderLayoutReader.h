#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetSource.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutResolver.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/theme/ThemeApplier.h"

namespace quendle::engine::layout {

/// Reads the layouts of an assets folder as the game uses them: against the global component
/// registry, their instances from the same folder (within the same read), their tokens from
/// theme::ThemeApplier::Global(). While no theme is applied there, reading a layout first
/// applies the folder's default theme (theme::Theme::DefaultKey) when the folder has one.
/// Used by the catalogue (LayoutAssetTraits.h) and by code that reads a layout at once.
class FolderLayoutReader {
public:
    /// A layout file as the catalogue hands it over (its folder may be null: then it cannot
    /// instance others).
    static std::shared_ptr<const ScreenLayout> Read(const assets::AssetSource& source);
    /// The layout `key` of `folder`, read now. Throws assets::AssetLoadError naming the key, the
    /// file and the fault.
    static std::shared_ptr<const ScreenLayout> Read(
        const std::shared_ptr<const assets::AssetFiles>& folder, const std::string& key);

    /// The layouts of `folder`, for LayoutContext.
    static LayoutResolver Resolver(std::shared_ptr<const assets::AssetFiles> folder);
    /// Applies the default theme of `folder` to `themes` unless a theme is applied there or the
    /// folder has none. Throws as a theme's load does.
    static void ApplyDefaultTheme(theme::ThemeApplier& themes, const assets::AssetFiles& folder);
};

}  // namespace quendle::engine::layout
