/*
 * Turns a layout asset into a parsed ScreenLayout. Reading by key loads the text from the folder
 * and passes it to the overload for a loaded source, which prepares the context and parses against
 * the global component registry. A source with a folder also gets a resolver for other layouts by
 * key and, if no theme is current, the folder's default theme, applied to the global ThemeApplier
 * before parsing.
 */
#include "engine/layout/FolderLayoutReader.h"

#include <exception>

#include "engine/assets/AssetLoadError.h"
#include "engine/theme/ThemeAssetTraits.h"

namespace quendle::engine::layout {

std::shared_ptr<const ScreenLayout> FolderLayoutReader::Read(const assets::AssetSource& source) {
    theme::ThemeApplier& themes = theme::ThemeApplier::Global();
    LayoutContext context;
    context.theme = &themes;
    // Without a folder the text is still parsed, but with no layout resolver and no default theme
    // applied.
    if (source.folder) {
        ApplyDefaultTheme(themes, *source.folder);
        context.layouts = Resolver(source.folder);
    }
    return ScreenLayout::Parse(source.key, source.text, ComponentRegistry::Global(), context);
}

std::shared_ptr<const ScreenLayout> FolderLayoutReader::Read(
    const std::shared_ptr<const assets::AssetFiles>& folder, const std::string& key) {
    const assets::AssetSource source =
        folder->Read(key, assets::AssetKind::Layout, "screen layout");
    // The folder read stays outside, so its errors pass through unchanged; theme and parse errors
    // gain this layout's key and path.
    try {
        return Read(source);
    } catch (const std::exception& e) {
        throw assets::AssetLoadError::About(key, source.relativePath, e.what());
    }
}

LayoutResolver FolderLayoutReader::Resolver(std::shared_ptr<const assets::AssetFiles> folder) {
    // The closure shares ownership of the folder, so it can outlive this call. Only a key absent
    // from the index gives nullopt; errors from reading an existing one propagate.
    return [folder = std::move(folder)](const std::string& key) -> std::optional<std::string> {
        if (folder->Index().Find(key) == nullptr) {
            return std::nullopt;
        }
        return folder->Read(key, assets::AssetKind::Layout, "screen layout").text;
    };
}

void FolderLayoutReader::ApplyDefaultTheme(theme::ThemeApplier& themes,
                                           const assets::AssetFiles& folder) {
    const std::string key(theme::Theme::DefaultKey);
    // A theme already applied is kept, and a folder without a default theme is no error.
    if (themes.Current() || !folder.Has(key, assets::AssetKind::Theme)) {
        return;
    }
    const assets::AssetSource source = folder.Read(key, assets::AssetKind::Theme, "theme");
    try {
        themes.Apply(assets::AssetTraits<theme::Theme>::Read(source));
    } catch (const std::exception& e) {
        throw assets::AssetLoadError::About(key, source.relativePath, e.what());
    }
}

}  // namespace quendle::engine::layout
