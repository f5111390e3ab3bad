#pragma once

#include <filesystem>
#include <optional>

namespace quendle::engine::assets {

/// Finds the assets folder at run time, trying in order:
/// 1. `explicitFolder` (the `--assets-dir` option), which must then exist;
/// 2. `assets/` next to the executable (a game unpacked into one folder);
/// 3. `../share/magic-squares` from the executable's folder (an installed game:
///    /usr/bin/magic-squares reads /usr/share/magic-squares);
/// 4. `$QUENDLE_SOURCE_DIR/assets` (tests and tools run from the build tree set it);
/// 5. the source tree's `assets/` the program was built from.
class AssetsDirectory {
public:
    /// The folder, or std::invalid_argument listing every place looked at. `executable` is the
    /// program's own path (empty: /proc/self/exe).
    static std::filesystem::path Locate(const std::optional<std::filesystem::path>& explicitFolder,
                                        std::filesystem::path executable = {});
};

}  // namespace quendle::engine::assets
