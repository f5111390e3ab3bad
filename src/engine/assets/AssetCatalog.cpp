/*
 * Serves assets by key and type, splitting each new load in two: Load does the bookkeeping at
 * once, and the RunLoad coroutine reads and parses on a later frame. Both share an AssetOperation,
 * which the cache entry and the handles also reach, so it can outlive the catalogue. Missing keys,
 * wrong kinds and read or parse errors are recorded on that operation, not thrown from Load.
 * Release undoes one Load and drops the entry when its count reaches zero.
 */
#include "engine/assets/AssetCatalog.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetLoadError.h"
#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"
#include "engine/async/Task.h"

namespace quendle::engine::assets {

namespace {

// Assets are small authored files; anything larger is not one of them and is not read whole.
constexpr std::uintmax_t MaxAssetBytes = 64U * 1024U * 1024U;

std::string Describe(const std::string& key, const std::string& relativePath) {
    std::string text = "asset \"" + key + "\"";
    if (!relativePath.empty()) {
        text += " (" + relativePath + ")";
    }
    return text;
}

// Builds the exception without throwing it, ready for AssetOperation::Fail. Key "a" at path
// "a.txt" gives: asset "a" (a.txt): cannot open the file.
std::exception_ptr LoadError(const std::string& key, const std::string& relativePath,
                             const std::string& fault) {
    return std::make_exception_ptr(AssetLoadError(key, Describe(key, relativePath) + ": " + fault));
}

// Returns nothing on failure and puts the reason in `fault`, which is left alone on success. The
// size is tested before any content is read; a file of exactly 67108864 bytes still passes.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& fault) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        fault = "cannot read the file: " + error.message();
        return std::nullopt;
    }
    if (size > MaxAssetBytes) {
        fault = "the file is larger than " + std::to_string(MaxAssetBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fault = "cannot open the file";
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fault = "cannot read the file";
        return std::nullopt;
    }
    return text;
}

// Touches nothing of the catalogue, which may be gone by the time the frame comes.
async::Task<void> RunLoad(std::shared_ptr<detail::AssetOperation> operation,
                          std::optional<AssetIndex::Entry> entry, AssetType type,
                          async::CancellationToken lifetime,
                          std::shared_ptr<std::size_t> fileReads) {
    try {
        // Cancelling the catalogue's token ends this wait with an exception, which is handed on
        // unchanged instead of being wrapped in an AssetLoadError.
        co_await async::NextFrame(lifetime);
    } catch (...) {
        operation->Fail(std::current_exception());
        co_return;
    }
    const std::string& key = operation->key;
    if (!entry) {
        operation->Fail(LoadError(key, {}, "no such key in the assets folder"));
        co_return;
    }
    // Compared before the file is opened, so asking for the wrong kind costs no read and leaves
    // the counter as it was.
    if (entry->kind != type.kind) {
        operation->Fail(LoadError(key, entry->relativePath,
                                  "is a " + std::string(AssetKindName(entry->kind)) + ", not a " +
                                      std::string(AssetKindName(type.kind)) + " (asked for as " +
                                      type.typeName + ")"));
        co_return;
    }
    std::string fault;
    std::optional<std::string> text = ReadFile(entry->path, fault);
    if (!text) {
        operation->Fail(LoadError(key, entry->relativePath, fault));
        co_return;
    }
    // Counted before parsing, so a file whose reader then throws still counts as read. The counter
    // is shared because the catalogue may already be destroyed.
    ++*fileReads;
    try {
        operation->Succeed(type.read(AssetSource{key, entry->relativePath, std::move(*text)}));
    } catch (const std::exception& e) {
        operation->Fail(LoadError(key, entry->relativePath, e.what()));
    } catch (...) {
        operation->Fail(LoadError(key, entry->relativePath, "the reader failed"));
    }
}

}  // namespace

AssetCatalog::AssetCatalog(AssetIndex index) : _index(std::move(index)) {}

AssetCatalog::~AssetCatalog() {
    try {
        // A destructor must not let an exception out, or the program terminates.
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
    const CacheKey cacheKey{key, type.type};
    auto it = _cache.find(cacheKey);
    // Pending and finished loads are both joined. Each call gets its own claim, so the released
    // flag belongs to one handle while the count belongs to the entry. The same key under another
    // type is a separate entry.
    if (it != _cache.end() && it->second.operation->status != AssetLoadStatus::Failed) {
        ++it->second.references;
        return AssetHandle(std::make_shared<detail::HandleClaim>(it->second.operation));
    }

    auto operation = std::make_shared<detail::AssetOperation>(key, type.type);
    // A failed load is replaced: this one tries again. Handles of the failed one release nothing.
    _cache.insert_or_assign(cacheKey, Entry{operation, 1});
    std::optional<AssetIndex::Entry> entry;
    // The entry is copied because the coroutine can outlive the index that `found` points into.
    if (const AssetIndex::Entry* found = _index.Find(key)) {
        entry = *found;
    }
    async::Forget(RunLoad(operation, std::move(entry), type, _lifetime.Token(), _fileReads),
                  "AssetCatalog load");
    return AssetHandle(std::make_shared<detail::HandleClaim>(std::move(operation)));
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
    // Operations are compared by identity: after a retry the same key holds a newer operation, and
    // releasing a handle of the old one must not lower the new one's count.
    if (it == _cache.end() || it->second.operation != operation) {
        if (operation->status != AssetLoadStatus::Failed) {
            throw std::logic_error("AssetCatalog::Release: the handle of \"" + handle.Key() +
                                   "\" is not from this catalogue");
        }
        claim->released = true;  // a failed load that a later one replaced holds nothing
        return;
    }
    claim->released = true;
    // Two Loads of one key make the count 2; the first Release leaves 1 and the second reaches 0.
    // The result is then dropped even though released handles still point at the operation, and
    // the next Load of that key starts afresh. `operation` refers to the claim's own pointer, so
    // erasing the entry does not invalidate it.
    if (--it->second.references == 0) {
        operation->abandoned = true;
        operation->result.reset();
        _cache.erase(it);
    }
}

}  // namespace quendle::engine::assets
