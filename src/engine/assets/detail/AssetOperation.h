#pragma once

#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/assets/AssetLoadStatus.h"
#include "engine/async/CompletionSource.h"

namespace quendle::engine::assets::detail {

/// One catalogue load of one key as one type: its outcome and the completion its waiters await.
struct AssetOperation {
    AssetOperation(std::string assetKey, std::type_index assetType)
        : key(std::move(assetKey)), type(assetType) {}

    std::string key;
    std::type_index type;
    AssetLoadStatus status = AssetLoadStatus::Loading;
    std::shared_ptr<const void> result;
    std::exception_ptr error;
    async::CompletionSource<void> done;  // set, never failed, when the load ends either way
    bool abandoned = false;              // every handle was released: keep nothing

    void Succeed(std::shared_ptr<const void> value) {
        if (!abandoned) {
            result = std::move(value);
        }
        status = AssetLoadStatus::Succeeded;
        done.TrySetResult();
    }
    void Fail(std::exception_ptr failure) {
        error = std::move(failure);
        status = AssetLoadStatus::Failed;
        done.TrySetResult();
    }
};

/// What the copies of one AssetHandle share: the load, and whether it was released.
struct HandleClaim {
    explicit HandleClaim(std::shared_ptr<AssetOperation> load) : operation(std::move(load)) {}

    std::shared_ptr<AssetOperation> operation;
    bool released = false;
};

}  // namespace quendle::engine::assets::detail
