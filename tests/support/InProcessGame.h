#pragma once

#include <filesystem>

#include "main/app/GameApplication.h"

namespace quendle::tests {

/// The options of a game run in the test's own process: headless, on the fixed time step (a
/// script owns its time), in a window of `width` x `height` (a fifth of the design size unless
/// the drawing is looked at), over the data folder `data` and the assets folder `assets`.
inline main::app::GameOptions InProcessGameOptions(const std::filesystem::path& data,
                                                   const std::filesystem::path& assets,
                                                   int width = 216, int height = 384) {
    main::app::GameOptions options;
    options.app.headless = true;
    options.app.fixedTimeStep = true;
    options.app.windowWidth = width;
    options.app.windowHeight = height;
    options.dataFolder = data;
    options.assetsFolder = assets;
    return options;
}

}  // namespace quendle::tests
