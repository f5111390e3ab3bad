/*
 * Turns an asset key into the contents of its file. Read looks the key up in the index, checks the
 * kind, and only then has ReadFile load the bytes from disk. ReadFile reports trouble as text,
 * which Read turns into an AssetLoadError carrying the key and relative path.
 */
#include "engine/assets/AssetFiles.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/assets/AssetLoadError.h"

namespace quendle::engine::assets {

namespace {

// Assets are small authored files; anything larger is not one of them and is not read whole.
constexpr std::uintmax_t MaxAssetBytes = 64U * 1024U * 1024U;

// An empty optional means failure, with the reason in fault; an empty file is a success with empty
// text.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& fault) {
    std::error_code error;
    // The error_code overload reports a missing file through error instead of throwing.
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
    // The size known, the file is read in one piece (and whatever it has grown by since).
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Trims to what arrived: a file measured at 100 bytes but now holding 80 leaves 80, without
    // trailing zeros. One grown to 120 gets its last 20 from the append below.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.bad() && in.gcount() == static_cast<std::streamsize>(size)) {
        in.clear();
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only bad() counts as failure, because a short read sets the fail and end-of-file bits too.
    if (in.bad()) {
        fault = "cannot read the file";
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool AssetFiles::Has(std::string_view key, AssetKind kind) const {
    const AssetIndex::Entry* entry = _index.Find(key);
    return entry != nullptr && entry->kind == kind;
}

AssetSource AssetFiles::Read(const std::string& key, AssetKind kind,
                             std::string_view typeName) const {
    const AssetIndex::Entry* entry = _index.Find(key);
    if (entry == nullptr) {
        throw AssetLoadError::About(key, {}, "no such key in the assets folder");
    }
    if (entry->kind != kind) {
        throw AssetLoadError::About(key, entry->relativePath,
                                    "is a " + std::string(AssetKindName(entry->kind)) + ", not a " +
                                        std::string(AssetKindName(kind)) + " (asked for as " +
                                        std::string(typeName) + ")");
    }
    std::string fault;
    std::optional<std::string> text = ReadFile(entry->path, fault);
    if (!text) {
        throw AssetLoadError::About(key, entry->relativePath, fault);
    }
    // Reached only after a successful read, so failed attempts are not counted.
    ++_reads;
    // Unlike shared_from_this(), lock() gives a null pointer rather than throwing if no shared_ptr
    // owns this object.
    return AssetSource{key, entry->relativePath, std::move(*text), weak_from_this().lock()};
}

}  // namespace quendle::engine::assets
