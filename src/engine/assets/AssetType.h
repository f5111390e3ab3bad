#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetSource.h"

namespace quendle::engine::assets {

/// The C++ type a load produces and how it is read: the type's identity (results are handed out
/// only to requests of that same type), the kind of file it must come from, and the reader.
/// Made by AssetTypeOf<T>() (AssetTraits.h) or AssetType::Make with a reader of one's own.
struct AssetType {
    /// Turns a file into the asset. Throws (any std::exception) when the content is malformed;
    /// the catalogue turns that into a failed load naming the key.
    using Reader = std::function<std::shared_ptr<const void>(const AssetSource&)>;

    std::type_index type = typeid(void);
    std::string typeName;
    AssetKind kind = AssetKind::Text;
    Reader read;

    /// An asset type for T read by `read` from a file of `kind`.
    template <class T, class Read>
    static AssetType Make(AssetKind kind, std::string typeName, Read read) {
        return AssetType{
            typeid(T), std::move(typeName), kind,
            [read = std::move(read)](const AssetSource& source) -> std::shared_ptr<const void> {
                return std::make_shared<const T>(read(source));
            }};
    }
};

}  // namespace quendle::engine::assets
