#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/geometry/Vector2.h"
#include "engine/render/Color.h"
#include "engine/render/RendererKind.h"

namespace quendle::engine::app {

/// How the app loop runs; filled from the command line (AppCommandLine) or by tests.
struct AppSettings {
    /// No window: SDL's dummy video driver and the software renderer into an offscreen surface.
    bool headless = false;
    /// Unset: accelerated when the machine has a GPU render node (/dev/dri/renderD*), else
    /// software presenting through the plain framebuffer.
    std::optional<render::RendererKind> renderer;
    /// Window size in window points (headless: the output size in pixels).
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Magic Squares";
    /// The design resolution everything is laid out in.
    geometry::Vector2 designSize{1080.0F, 1920.0F};
    /// Letterboxed: the design aspect is kept and the rest of the window is filled with
    /// `letterboxColor`. Otherwise the game area is the whole window.
    bool letterbox = true;
    render::Color letterboxColor = render::Color::FromRgba8(24, 24, 30);

    /// The loop runs at most this many frames per second.
    double targetFrameRate = 60.0;
    bool vsync = false;
    /// Each frame advances `fixedDeltaTime` without waiting (scripted runs and tests).
    bool fixedTimeStep = false;
    double fixedDeltaTime = 1.0 / 60.0;
    /// A busy frame longer than this (a stall) counts as this long.
    double maxDeltaTime = 0.1;
    /// Longest idle sleep, in seconds. The loop sleeps until input, the scheduler's next
    /// deadline or an action posted from another thread (which wakes it at once), so this only
    /// bounds how long a wake-up that went missing could be late.
    double maxIdleSleep = 30.0;

    bool multiTouch = false;
    /// Outlines the rectangles each frame redraws (see FrameDrawer).
    bool showDamage = false;
    /// Folder of the Inter font; empty for the default (see render::FontLibrary).
    std::filesystem::path fontDirectory;
};

}  // namespace quendle::engine::app
