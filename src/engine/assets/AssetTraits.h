#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetType.h"
#include "engine/assets/TextAsset.h"

namespace quendle::engine::assets {

/// How assets of type T are read. Specialise it for a type of one's own with
/// `static AssetType Type();`. Provided: TextAsset (text assets), the screen layout template
/// (engine/layout/LayoutAssetTraits.h) and described records read as configuration assets
/// (common/asset_provider/ConfigAssetTraits.h). The second parameter is for constrained partial
/// specialisations.
template <class T, class Enable = void>
struct AssetTraits {
    static_assert(sizeof(T) == 0,
                  "No AssetTraits<T> for this type: include the header that reads it, or "
                  "specialise AssetTraits<T> with `static AssetType Type();`");
};

template <>
struct AssetTraits<TextAsset> {
    static AssetType Type() {
        return AssetType::Make<TextAsset>(
            AssetKind::Text, "text asset",
            [](const AssetSource& source) { return TextAsset(source.text); });
    }
};

/// The asset type of T for requests that go through AssetTraits<T>, made once.
template <class T>
const AssetType& AssetTypeOf() {
    static const AssetType type = AssetTraits<T>::Type();
    return type;
}

/// A configuration asset read into T by `read` from the file's JSON. `read` may throw (any
/// std::exception) to refuse the content; the load then fails naming the key and the reason.
/// `typeName` names T in messages.
template <class T>
AssetType ConfigAssetType(std::function<T(const nlohmann::ordered_json&)> read,
                          std::string typeName = "configuration record") {
    if (!read) {
        throw std::invalid_argument("ConfigAssetType: the reader must not be empty");
    }
    return AssetType::Make<T>(
        AssetKind::Config, std::move(typeName),
        [read = std::move(read)](const AssetSource& source) {
            nlohmann::ordered_json json;
            try {
                json = nlohmann::ordered_json::parse(source.text);
            } catch (const nlohmann::json::exception& e) {
                throw std::runtime_error(std::string("not valid JSON: ") + e.what());
            }
            return read(json);
        });
}

}  // namespace quendle::engine::assets
