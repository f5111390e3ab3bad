/*
 * Shares parsed assets between handles by counting references per key and type. Load either joins
 * a cached operation or caches a new one and starts a coroutine, which waits a frame, reads the
 * file, parses it and settles the operation that the handles watch. Release takes one reference
 * back and drops the entry at zero. The coroutine works on shared pointers and a cancellation
 * token rather than on the catalogue, so it can outlive it.
 */
#include "engine/assets/AssetCatalog.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/assets/AssetLoadError.h"
#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"
#include "engine/async/Task.h"

namespace quendle::engine::assets {

namespace {

// Touches nothing of the catalogue, which may be gone by the time the frame comes.
async::Task<void> RunLoad(std::shared_ptr<detail::AssetOperation> operation,
                          std::shared_ptr<const AssetFiles> files, AssetType type,
                          async::CancellationToken lifetime) {
    try {
        co_await async::NextFrame(lifetime);
    } catch (...) {
        // Cancellation arrives here as an exception and becomes the operation's failure, so
        // handles still waiting see an end.
        operation->Fail(std::current_exception());
        co_return;
    }
    const std::string& key = operation->key;
    AssetSource source;
    try {
        source = files->Read(key, type.kind, type.typeName);
    } catch (const AssetLoadError& e) {
        operation->Fail(std::make_exception_ptr(e));
        co_return;
    }
    try {
        // The reader runs inside the try, so what it throws is reported with the key and file it
        // was parsing.
        operation->Succeed(type.read(source));
    } catch (const std::exception& e) {
        operation->Fail(
            std::make_exception_ptr(AssetLoadError::About(key, source.relativePath, e.what())));
    } catch (...) {
        operation->Fail(std::make_exception_ptr(
            AssetLoadError::About(key, source.relativePath, "the reader failed")));
    }
}

}  // namespace

AssetCatalog::AssetCatalog(AssetIndex index)
    : _files(std::make_shared<const AssetFiles>(std::move(index))) {}

AssetCatalog::~AssetCatalog() {
    try {
        _lifetime.Cancel();
    } catch (...) {
        // The loads' own failure paths do not throw; nothing else listens to this source.
    }
}

AssetHandle AssetCatalog::Load(const std::string& key, const AssetType& type) {
    if (!type.read) {
        throw std::invalid_argument("AssetCatalog::Load: the asset type of \"" + key +
                                    "\" has no reader");
    }
    // The type is part of the key: one asset loaded as two types gets two entries, each with its
    // own count.
    const CacheKey cacheKey{key, type.type};
    auto it = _cache.find(cacheKey);
    if (it != _cache.end() && it->second.operation->status != AssetLoadStatus::Failed) {
        ++it->second.references;
        // Each Load makes its own claim on the shared operation. Two loads of one key give a count
        // of 2 and two claims, each to be released once.
        return AssetHandle(std::make_shared<detail::HandleClaim>(it->second.operation));
    }

    auto operation = std::make_shared<detail::AssetOperation>(key, type.type);
    // A failed load is replaced: this one tries again. Handles of the failed one release nothing.
    _cache.insert_or_assign(cacheKey, Entry{operation, 1});
    async::Forget(RunLoad(operation, _files, type, _lifetime.Token()), "AssetCatalog load");
    return AssetHandle(std::make_shared<detail::HandleClaim>(std::move(operation)));
}

bool AssetCatalog::IsHeld(const std::string& key) const {
    return std::any_of(_cache.begin(), _cache.end(),
                       [&key](const auto& held) { return held.first.first == key; });
}

void AssetCatalog::Release(AssetHandle& handle) {
    const auto& claim = handle.Claim();
    if (!claim) {
        throw std::logic_error("AssetCatalog::Release: the handle is empty");
    }
    if (claim->released) {
        throw std::logic_error("AssetCatalog::Release: the handle of \"" + handle.Key() +
                               "\" was already released");
    }
    const auto& operation = claim->operation;
    const auto it = _cache.find(CacheKey{operation->key, operation->type});
    // The operation is compared as well as the key, since a retry may have put another one under
    // the same key. If a failed load was replaced by one with count 1, releasing the old handle
    // leaves that count at 1.
    if (it == _cache.end() || it->second.operation != operation) {
        if (operation->status != AssetLoadStatus::Failed) {
            throw std::logic_error("AssetCatalog::Release: the handle of \"" + handle.Key() +
                                   "\" is not from this catalogue");
        }
        claim->released = true;  // a failed load that a later one replaced holds nothing
        return;
    }
    claim->released = true;
    if (--it->second.references == 0) {
        // A load still running has its own pointer to the operation, so erasing the entry does not
        // stop it; the flag marks that the last claim is gone.
        operation->abandoned = true;
        operation->result.reset();
        _cache.erase(it);
    }
}

}  // namespace quendle::engine::assets
