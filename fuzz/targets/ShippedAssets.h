#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetKind.h"

// The texts of the game's assets of one kind (its layouts, its themes) by key, read once from the
// source tree's assets folder (QUENDLE_ASSETS_DIR): what a fuzz target's input may refer to, so
// that the shipped assets, which are seeds of the targets, read as they do in the game.
using AssetTexts = std::map<std::string, std::string, std::less<>>;

inline AssetTexts ShippedAssets(quendle::engine::assets::AssetKind kind) {
    using namespace quendle::engine::assets;
    const auto files = std::make_shared<const AssetFiles>(AssetIndex::Scan(QUENDLE_ASSETS_DIR));
    AssetTexts texts;
    for (const std::string& key : files->Index().Keys()) {
        if (files->Has(key, kind)) {
            texts.emplace(key, files->Read(key, kind, "asset").text);
        }
    }
    return texts;
}

// The text of `key` among `texts`, or nullopt: a resolver of layouts or themes.
inline std::optional<std::string> FindText(const AssetTexts& texts, const std::string& key) {
    const auto it = texts.find(key);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
}
