#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::engine::assets {

/// Why the asset with a key could not be loaded: unknown key, unreadable file, content that is
/// malformed or of another kind. The message names the key and the fault, e.g.
/// `asset "MainMenu" (layouts/MainMenu.json): $.children[2].components[0]: unknown component
/// type "Buton"`.
class AssetLoadError : public std::runtime_error {
public:
    AssetLoadError(std::string key, const std::string& message)
        : std::runtime_error(message), _key(std::move(key)) {}

    /// `asset "<key>" (<relativePath>): <fault>`; without the file when `relativePath` is empty.
    static AssetLoadError About(const std::string& key, const std::string& relativePath,
                                const std::string& fault) {
        std::string message = "asset \"" + key + "\"";
        if (!relativePath.empty()) {
            message += " (" + relativePath + ")";
        }
        return AssetLoadError(key, message + ": " + fault);
    }

    const std::string& Key() const noexcept { return _key; }

private:
    std::string _key;
};

}  // namespace quendle::engine::assets
