#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "common/asset_provider/ConfigAssetTraits.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/AssetType.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"

namespace quendle::common::asset_provider {

/// Loads assets by key for one owner and releases everything it loaded when the owner disposes
/// it (a frame later). Every service that takes one gets its own.
///
/// `LoadAsset<T>` completes with the asset, or with none (null) when this provider already
/// holds the key as another type; a failed load fails the request (AssetLoadError naming the
/// key). T is read as AssetTraits<T> says: engine::assets::TextAsset for text assets, the
/// layout template for screens, a described record for configuration assets. Main thread.
class IAssetProvider : public engine::container::IDisposable {
public:
    template <class T>
    engine::async::Task<std::shared_ptr<const T>> LoadAsset(
        std::string address, engine::async::CancellationToken cancellationToken = {}) {
        return Typed<T>(LoadUntyped(std::move(address), engine::assets::AssetTypeOf<T>(),
                                    std::move(cancellationToken)));
    }

    /// The same with an asset type of one's own (for example a configuration record with its own
    /// reader, engine::assets::ConfigAssetType). Fails with std::invalid_argument when `type` does
    /// not produce T.
    template <class T>
    engine::async::Task<std::shared_ptr<const T>> LoadAsset(
        std::string address, engine::assets::AssetType type,
        engine::async::CancellationToken cancellationToken = {}) {
        if (type.type != std::type_index(typeid(T))) {
            return engine::async::Task<std::shared_ptr<const T>>::FromException(
                std::make_exception_ptr(
                    std::invalid_argument("IAssetProvider::LoadAsset: the asset type of \"" +
                                          address + "\" does not produce the type asked for")));
        }
        return Typed<T>(
            LoadUntyped(std::move(address), std::move(type), std::move(cancellationToken)));
    }

    /// The untyped form behind LoadAsset: the result is of `type.type`, or null.
    virtual engine::async::Task<std::shared_ptr<const void>> LoadUntyped(
        std::string address, engine::assets::AssetType type,
        engine::async::CancellationToken cancellationToken) = 0;

private:
    template <class T>
    static engine::async::Task<std::shared_ptr<const T>> Typed(
        engine::async::Task<std::shared_ptr<const void>> load) {
        co_return std::static_pointer_cast<const T>(co_await std::move(load));
    }
};

}  // namespace quendle::common::asset_provider
