#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppSettings.h"
#include "engine/app/FrameDrawer.h"
#include "engine/app/IFrameUpdater.h"
#include "engine/async/Scheduler.h"
#include "engine/events/Event.h"
#include "engine/geometry/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScreenInfo.h"
#include "engine/ui/EventSystem.h"

namespace quendle::engine::app {

/// The application: SDL, the window (or the headless surface), the renderer, the scene, the
/// event system and the scheduler, and the main loop that drives them.
///
/// One frame (RunFrame): input events → Scheduler::Tick (clock, posted actions, delays,
/// next-frame waits) → frame updaters (tweens) → component Start/Update → deferred
/// destruction → render, only when something visible changed, and then only the parts that
/// changed (FrameDrawer). Between frames Run sleeps in
/// SDL_WaitEventTimeout until the next input or the scheduler's next deadline when nothing is
/// animating or waiting, so an idle game costs almost no CPU; otherwise it caps the loop at the
/// target frame rate, or at the highest lower rate that what animates asks for (a decorative
/// loop alone on screen runs at its own rate; see FrameInterval). In fixed-time-step mode each
/// frame advances a fixed delta at once.
///
/// Lifecycle: minimising and restoring raise OnPause(true/false), losing and gaining focus
/// OnFocus(false/true); closing the window raises OnPause(true) and then OnQuitting, as a
/// phone does before it ends an app, and Run returns. The app's scheduler is current while it
/// lives. One App at a time; main thread only (except Wake).
class App {
public:
    /// Throws std::runtime_error when SDL, the window or the renderer cannot start.
    explicit App(AppSettings settings = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    [[nodiscard]] const AppSettings& Settings() const { return _settings; }
    /// Caps the loop at `framesPerSecond` from the next frame on (0: no cap).
    void SetTargetFrameRate(double framesPerSecond) { _settings.targetFrameRate = framesPerSecond; }
    [[nodiscard]] scene::Scene& GetScene() { return *_scene; }
    [[nodiscard]] ui::EventSystem& GetEventSystem() { return *_eventSystem; }
    [[nodiscard]] render::Renderer& GetRenderer() { return *_renderer; }
    [[nodiscard]] async::Scheduler& GetScheduler() { return *_scheduler; }
    /// nullptr when headless.
    [[nodiscard]] SDL_Window* Window() const { return _window; }

    /// Registers per-frame work (not owned; remove it before it goes).
    void AddFrameUpdater(IFrameUpdater& updater);
    void RemoveFrameUpdater(IFrameUpdater& updater);

    /// Runs frames until quit (or `maxFrames` frames when given, sleeping at most a quarter
    /// second while idle so that they come in a bounded time); returns the exit code.
    int Run(std::optional<std::uint64_t> maxFrames = std::nullopt);
    /// Runs one frame, without pacing or sleeping: the clock advances by the wall time since the
    /// last frame, or by the fixed step in fixed-time-step mode.
    void RunFrame();
    /// Runs one frame that advances the clock by exactly `deltaSeconds` (0 holds time still),
    /// for a driver that owns time.
    void RunFrame(double deltaSeconds);
    /// Runs frames as Run does without a fixed step, for at least `length` of wall clock (or
    /// until quit): the clock follows the wall clock, frames are capped at the target rate and
    /// the loop sleeps while idle, even in fixed-time-step mode. For a driver that measures what
    /// a screen costs in play.
    void RunOnWallClock(std::chrono::steady_clock::duration length);
    /// Ends Run after the current frame with `exitCode`; OnQuitting is raised once on the way
    /// out.
    void RequestQuit(int exitCode = 0);
    [[nodiscard]] bool IsQuitRequested() const { return _quitRequested; }
    /// Wakes a sleeping loop; safe from any thread (after posting work to the scheduler).
    static void Wake();

    [[nodiscard]] std::uint64_t FrameCount() const { return _frames; }
    [[nodiscard]] std::uint64_t RenderedFrameCount() const { return _renderedFrames; }
    /// After the last frame: nothing is animating or due, so Run would sleep.
    [[nodiscard]] bool IsIdle() const;
    /// How long Run would sleep now, in seconds (0 when a frame is due at once).
    [[nodiscard]] double IdleTimeout() const;
    /// The shortest time Run leaves between the starts of two frames, in seconds: one over the
    /// cap (AppSettings::targetFrameRate, `--fps`), or over a lower rate when everything that
    /// animates asks for fewer frames (decorative loops: Scene::RequestFrame,
    /// IFrameUpdater::FrameRate); 0 when uncapped and nothing asks for fewer.
    [[nodiscard]] double FrameInterval() const;

    /// Draws the current state and writes it as a PNG; an error is returned as its message.
    std::optional<std::string> SaveScreenshot(const std::filesystem::path& path);
    /// The next frame is drawn whole (and drawn at all).
    void RedrawAll();
    /// Draws the whole current frame at once, without presenting it: what a frame drawn from
    /// its damage must equal (tests compare the two).
    void DrawWholeFrame();
    /// What the frames drew: the last one's damaged rectangles, whole and partial counts.
    [[nodiscard]] const FrameDrawer& Drawing() const { return _drawer; }

    /// The game area in output pixels, and what the scene was told about it.
    [[nodiscard]] const geometry::Rect& Viewport() const { return _viewport; }
    [[nodiscard]] const scene::ScreenInfo& Screen() const { return _scene->Screen(); }
    /// Window points (SDL mouse coordinates) to output pixels.
    [[nodiscard]] geometry::Vector2 WindowToPixels(float x, float y) const;

    events::Event<bool> OnPause;
    events::Event<bool> OnFocus;
    events::Event<> OnQuitting;
    /// The game area changed size (the window was resized or moved to another display).
    events::Event<const scene::ScreenInfo&> OnScreenChanged;
    /// A frame was drawn (and presented), after its drawing: its pixels can be read.
    events::Event<> OnFrameDrawn;

private:
    void ProcessEvents();
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void UpdateViewport();
    void Render(bool present);
    void Pause(bool paused);
    void Quit();
    /// Waits before the next frame: the frame cap, or the idle sleep (ending by `wakeBy` at the
    /// latest, when given).
    void Pace(std::chrono::steady_clock::time_point frameStart,
              std::optional<std::chrono::steady_clock::time_point> wakeBy = std::nullopt);
    /// The wall time since the last frame (capped after a busy frame); starts the next interval.
    double TakeWallClockDelta(std::chrono::steady_clock::time_point now);
    [[nodiscard]] bool AnyUpdaterBusy() const;
    /// The highest frame rate that what keeps the loop awake asks for (0: nothing does).
    [[nodiscard]] double WantedFrameRate() const;

    AppSettings _settings;
    std::uint32_t _sdlSystems = 0;
    SDL_Window* _window = nullptr;
    std::unique_ptr<render::Renderer> _renderer;
    std::unique_ptr<async::Scheduler> _scheduler;
    std::unique_ptr<async::Scheduler::CurrentScope> _schedulerScope;
    std::unique_ptr<scene::Scene> _scene;
    std::unique_ptr<ui::EventSystem> _eventSystem;
    std::vector<IFrameUpdater*> _updaters;
    geometry::Rect _viewport;
    FrameDrawer _drawer;

    std::chrono::steady_clock::time_point _lastFrame;
    bool _slept = true;          // the first frame follows no busy frame
    bool _frameLimited = false;  // Run was given a number of frames
    std::uint64_t _frames = 0;
    std::uint64_t _renderedFrames = 0;
    bool _quitRequested = false;
    bool _quittingRaised = false;
    bool _paused = false;
    bool _minimised = false;
    int _exitCode = 0;
};

}  // namespace quendle::engine::app
