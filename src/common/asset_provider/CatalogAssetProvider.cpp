/*
 * Serves asset requests by key from a map of catalogue handles and gives the handles back a frame
 * after disposal. LoadUntyped does the map work synchronously: it joins the stored handle or
 * starts a load and stores the new one. Both paths then suspend in a coroutine that shares
 * WaitForLoad, where the end of the load races the token. They part on the outcome: the request
 * that started the load rethrows its failure, a joining one gets null.
 */
#include "common/asset_provider/CatalogAssetProvider.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"
#include "engine/async/OperationCanceledException.h"

namespace quendle::common::asset_provider {

namespace {

using engine::assets::AssetHandle;
using engine::assets::AssetLoadStatus;
using engine::async::Task;

using engine::async::CancellationToken;
using engine::async::CompletionSource;

// Runs detached and may outlast the wait that started it, so it takes copies. After a cancellation
// the late TrySetResult finds the source already settled and changes nothing.
Task<void> SignalWhenDone(AssetHandle handle, CompletionSource<void> ended) {
    co_await handle.Wait();
    ended.TrySetResult();
}

// Ends when the load ends, or before, with OperationCanceledException, when the token is
// cancelled: the waiter is not held to a load that may only end when the scheduler goes.
Task<void> WaitForLoad(AssetHandle handle, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // Without a possible cancellation, or with the load already over, there is nothing to race, so
    // the handle is awaited directly.
    if (!token.CanBeCanceled() || handle.IsDone()) {
        co_await handle.Wait();
        co_return;
    }
    CompletionSource<void> ended;
    engine::async::Forget(SignalWhenDone(handle, ended), "CatalogAssetProvider load wait");
    auto cancel = [ended]() mutable { ended.TrySetCanceled(); };
    // Whichever of load and cancellation comes first settles the source. The registration is a
    // local so that it lives across the await below.
    const engine::async::CancellationRegistration registration = token.Register(cancel);
    co_await ended.GetTask();
}

// The handle is a copy, so nothing here touches the provider after the first suspension: it
// may have been disposed meanwhile.
Task<std::shared_ptr<const void>> AwaitFresh(AssetHandle handle, CancellationToken token) {
    co_await WaitForLoad(handle, token);
    // The delayed release can invalidate the handle during the wait, so this test comes before the
    // status and error are read.
    if (!handle.IsValid()) {
        throw engine::async::OperationCanceledException("The asset provider was disposed while \"" +
                                                        handle.Key() + "\" was loading.");
    }
    if (handle.Status() == AssetLoadStatus::Failed) {
        std::rethrow_exception(handle.Error());
    }
    // A cancellation that arrives after the load has settled the wait still fails the request.
    token.ThrowIfCancellationRequested();
    co_return handle.UntypedResult();
}

// Joins a load another request started. A key loaded as a text asset and now asked for as a record
// gives null here and leaves the first request's result alone.
Task<std::shared_ptr<const void>> AwaitHeld(AssetHandle handle, std::type_index type,
                                            CancellationToken token) {
    co_await WaitForLoad(handle, token);
    if (!handle.IsValid() || handle.Status() != AssetLoadStatus::Succeeded ||
        handle.Type() != type) {
        co_return nullptr;
    }
    co_return handle.UntypedResult();
}

// Both parameters are taken by value: the coroutine keeps the catalogue alive even if the provider
// is destroyed before the next frame.
Task<void> ReleaseNextFrame(std::shared_ptr<engine::assets::IAssetCatalog> catalog,
                            std::vector<AssetHandle> handles) {
    co_await engine::async::NextFrame();
    for (auto& handle : handles) {
        catalog->Release(handle);
    }
}

}  // namespace

CatalogAssetProvider::CatalogAssetProvider(std::shared_ptr<engine::assets::IAssetCatalog> catalog)
    : _catalog(std::move(catalog)) {
    if (!_catalog) {
        throw std::invalid_argument("CatalogAssetProvider: the catalogue must not be null");
    }
}

Task<std::shared_ptr<const void>> CatalogAssetProvider::LoadUntyped(
    std::string address, engine::assets::AssetType type,
    engine::async::CancellationToken cancellationToken) {
    // This method is no coroutine, so the fault is handed over inside the returned task and
    // surfaces where the caller awaits it.
    if (_disposed) {
        return Task<std::shared_ptr<const void>>::FromException(std::make_exception_ptr(
            std::logic_error("CatalogAssetProvider: \"" + address + "\" requested after Dispose")));
    }
    if (const auto it = _cachedObjects.find(address); it != _cachedObjects.end()) {
        return AwaitHeld(it->second, type.type, std::move(cancellationToken));
    }
    // Loading comes before the insertion, so a Load that throws leaves no entry behind. The
    // insertion comes before any suspension, so a second request in the same frame finds the
    // handle.
    AssetHandle handle = _catalog->Load(address, type);
    _cachedObjects.emplace(std::move(address), handle);
    return AwaitFresh(std::move(handle), std::move(cancellationToken));
}

void CatalogAssetProvider::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before the handles are copied, so no later request can add one that the release would
    // miss.
    _disposed = true;
    std::vector<AssetHandle> handles;
    handles.reserve(_cachedObjects.size());
    for (const auto& [key, handle] : _cachedObjects) {
        handles.push_back(handle);
    }
    // The map keeps its entries: the provider never loads a key twice, also not after Dispose.
    engine::async::Forget(ReleaseNextFrame(_catalog, std::move(handles)),
                          "CatalogAssetProvider delayed release");
}

}  // namespace quendle::common::asset_provider
