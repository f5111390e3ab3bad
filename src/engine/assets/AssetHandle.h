#pragma once

#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/assets/AssetLoadStatus.h"
#include "engine/assets/detail/AssetOperation.h"
#include "engine/async/Task.h"

namespace quendle::engine::assets {

/// The handle of one catalogue load (IAssetCatalog::Load): wait for it, read its outcome,
/// release it. Every Load gives a handle that must be released once; copies of a handle share
/// it, so releasing one copy releases them all. After the release the handle reads as empty.
/// Main thread.
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::HandleClaim> claim) noexcept
        : _claim(std::move(claim)) {}

    /// Made by a Load and not released yet.
    bool IsValid() const noexcept { return _claim && !_claim->released; }
    /// The key it loads; empty for an empty handle.
    const std::string& Key() const noexcept;
    /// The type it was loaded as (void for an empty handle).
    std::type_index Type() const noexcept;

    /// Loading until the load ends on a later frame; Failed for an empty or released handle.
    AssetLoadStatus Status() const noexcept;
    bool IsDone() const noexcept { return Status() != AssetLoadStatus::Loading; }
    /// Why the load failed (an AssetLoadError naming the key, or OperationCanceledException when
    /// the catalogue went away first); null otherwise.
    std::exception_ptr Error() const noexcept;

    /// The loaded asset, or null while loading, after a failure or a release.
    std::shared_ptr<const void> UntypedResult() const noexcept;
    /// The loaded asset when it was loaded as T, else null.
    template <class T>
    std::shared_ptr<const T> Result() const noexcept {
        if (Type() != std::type_index(typeid(T))) {
            return nullptr;
        }
        return std::static_pointer_cast<const T>(UntypedResult());
    }

    /// Completes when the load has ended, in success or failure (read Status and Error then).
    /// Fails with std::logic_error for an empty handle.
    async::Task<void> Wait() const;

    /// The shared state, for the catalogue that made the handle.
    const std::shared_ptr<detail::HandleClaim>& Claim() const noexcept { return _claim; }

private:
    std::shared_ptr<detail::HandleClaim> _claim;
};

}  // namespace quendle::engine::assets
