#pragma once

#include <filesystem>
#include <string_view>

namespace quendle::sdk::desktop {

/// The folder where the simulator of SDK `name` keeps its files: `<dataFolder>/sdk/<name>`.
/// Not created here; the file helpers create it on first write.
inline std::filesystem::path SdkFolder(const std::filesystem::path& dataFolder,
                                       std::string_view name) {
    return dataFolder / "sdk" / name;
}

}  // namespace quendle::sdk::desktop
