/*
 * Runs the main loop of an SDL application, from start-up to shutdown. The constructor starts SDL,
 * then builds the window, renderer, scheduler, scene and event system, and the destructor takes
 * them down in an order that their dependencies dictate. Run alternates RunFrame, which handles
 * input, advances the clock, updates and draws a dirty scene, with Pace, which sleeps or delays
 * before the next frame. Frame requests of the scene, busy updaters and scheduler deadlines decide
 * together whether the loop is idle. _lastFrame and _slept carry the pacing of one frame into the
 * time step of the next.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quendle::engine::app {

using Clock = std::chrono::steady_clock;
using geometry::Rect;
using geometry::Vector2;

namespace {

// The mouse shares one id space with the fingers, whose SDL ids are passed to the event system
// unchanged, so it has a value of its own.
constexpr long long MousePointerId = -1;

/// A GPU is taken to be present when the kernel offers a DRM render node.
bool HasGpuRenderNode() {
    // With the error_code overload a missing or unreadable /dev/dri gives an empty iteration and
    // thus false, not an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

/// A run of a given number of frames (a measurement, a smoke run) sleeps at most this long while
/// idle, so that its frames come within a bounded time.
constexpr double FrameLimitedIdleSleep = 0.25;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

App::App(AppSettings settings) : _settings(std::move(settings)), _drawer(_settings.showDamage) {
    const render::RendererKind kind =
        _settings.headless
            ? render::RendererKind::Software
            : _settings.renderer.value_or(HasGpuRenderNode() ? render::RendererKind::Accelerated
                                                             : render::RendererKind::Software);
    if (_settings.headless) {
        // No display is needed; the dummy driver still gives events, keyboard and timers.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else if (kind == render::RendererKind::Software) {
        // Without this SDL presents software frames through OpenGL, which on a machine without
        // a GPU costs about 90 MB and 75 ms of start-up for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Without this SDL swallows the click that gives the window focus, so a first click on a
    // button would do nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    _sdlSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_InitSubSystem(_sdlSystems) != 0) {
        _sdlSystems = 0;
        throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    }
    try {
        if (_settings.headless) {
            _renderer = render::Renderer::CreateOffscreen(
                _settings.windowWidth, _settings.windowHeight, _settings.fontDirectory);
        } else {
            _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, _settings.windowWidth,
                                       _settings.windowHeight,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (_window == nullptr) {
                throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
            }
            _renderer = render::Renderer::CreateForWindow(_window, kind, _settings.vsync,
                                                          _settings.fontDirectory);
        }
    } catch (...) {
        // A throwing constructor gets no destructor call, so what was started is undone here: the
        // renderer before the window it draws to, SDL last.
        _renderer.reset();
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        SDL_QuitSubSystem(_sdlSystems);
        throw;
    }
    _scheduler = std::make_unique<async::Scheduler>();
    // Work handed over from another thread ends the idle sleep at once, so the loop needs no
    // periodic wake-up to notice it.
    _scheduler->SetForeignPostWaker(&App::Wake);
    _schedulerScope = std::make_unique<async::Scheduler::CurrentScope>(*_scheduler);
    _scene = std::make_unique<scene::Scene>(_settings.designSize);
    _eventSystem = std::make_unique<ui::EventSystem>(*_scene);
    _eventSystem->SetMultiTouchEnabled(_settings.multiTouch);
    // Needs the renderer, the scene and the event system to exist, since it measures the first and
    // informs the other two.
    UpdateViewport();
    _lastFrame = Clock::now();
}

App::~App() {
    // The scene goes while the scheduler is still current (OnDestroy may cancel waits), before
    // the event system (OnDestroy may unsubscribe from it) and before the renderer (labels
    // hold its textures); the scheduler goes last, cancelling whatever still waits while it is
    // still the current one (a coroutine that reacts by waiting again is cancelled at once).
    _scene.reset();
    _eventSystem.reset();
    _renderer.reset();
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    _scheduler.reset();
    _schedulerScope.reset();
    if (_sdlSystems != 0) {
        SDL_QuitSubSystem(_sdlSystems);
    }
}

void App::AddFrameUpdater(IFrameUpdater& updater) {
    // Adding an updater twice keeps one entry, so it runs once per frame. Updaters run in the
    // order they were added.
    if (std::find(_updaters.begin(), _updaters.end(), &updater) == _updaters.end()) {
        _updaters.push_back(&updater);
    }
}

void App::RemoveFrameUpdater(IFrameUpdater& updater) {
    _updaters.erase(std::remove(_updaters.begin(), _updaters.end(), &updater), _updaters.end());
}

bool App::AnyUpdaterBusy() const {
    return std::any_of(_updaters.begin(), _updaters.end(),
                       [](const IFrameUpdater* u) { return u->IsBusy(); });
}

Vector2 App::WindowToPixels(float x, float y) const {
    if (_window == nullptr) {
        return {x, y};
    }
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // On a high-density display the output has more pixels than the window has points: 1600 pixels
    // over 800 points turn x = 100 into 200. A window of size 0 gives a factor of 1 instead of a
    // division by zero.
    const float sx =
        windowW > 0 ? static_cast<float>(_renderer->OutputWidth()) / static_cast<float>(windowW)
                    : 1.0F;
    const float sy =
        windowH > 0 ? static_cast<float>(_renderer->OutputHeight()) / static_cast<float>(windowH)
                    : 1.0F;
    return {x * sx, y * sy};
}

void App::UpdateViewport() {
    const auto outputW = static_cast<float>(_renderer->OutputWidth());
    const auto outputH = static_cast<float>(_renderer->OutputHeight());
    Rect viewport{0, 0, outputW, outputH};
    if (_settings.letterbox) {
        const Vector2 design = _settings.designSize;
        // The smaller ratio lets the whole design fit. A 1080x1920 design in a 1920x1080 output
        // gets min(1.78, 0.5625) = 0.5625, so the area is 608x1080 (607.5 rounded) and starts at x
        // = (1920 - 608) / 2 = 656, y = 0.
        const float scale = std::min(outputW / design.x, outputH / design.y);
        const float w = std::round(design.x * scale);
        const float h = std::round(design.y * scale);
        viewport = {std::floor((outputW - w) * 0.5F), std::floor((outputH - h) * 0.5F), w, h};
    }
    // An unchanged area ends here, so OnScreenChanged is raised only for a real change, although
    // several window events lead to this call.
    if (viewport == _viewport) {
        return;
    }
    _viewport = viewport;
    scene::ScreenInfo screen;
    screen.width = static_cast<int>(viewport.width);
    screen.height = static_cast<int>(viewport.height);
    screen.safeArea = {0, 0, viewport.width, viewport.height};
    screen.pixelDensity = WindowToPixels(1.0F, 1.0F).x;
    _scene->SetScreen(screen);
    _eventSystem->SetViewport(viewport);
    // A drag starts after about 20 design units at any window size.
    _eventSystem->SetDragThreshold(20.0F * viewport.height / _settings.designSize.y);
    OnScreenChanged.Raise(screen);
}

void App::ProcessEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

void App::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            RedrawAll();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const Vector2 p = WindowToPixels(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    _eventSystem->PointerDown(MousePointerId, p);
                } else {
                    _eventSystem->PointerUp(MousePointerId, p);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _eventSystem->PointerMove(MousePointerId,
                                          WindowToPixels(static_cast<float>(event.motion.x),
                                                         static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                _eventSystem->Scroll(WindowToPixels(static_cast<float>(x), static_cast<float>(y)),
                                     {event.wheel.preciseX, event.wheel.preciseY});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window.
            const Vector2 p{event.tfinger.x * static_cast<float>(_renderer->OutputWidth()),
                            event.tfinger.y * static_cast<float>(_renderer->OutputHeight())};
            const auto id = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                _eventSystem->PointerDown(id, p);
            } else if (event.type == SDL_FINGERMOTION) {
                _eventSystem->PointerMove(id, p);
            } else {
                _eventSystem->PointerUp(id, p);
            }
            break;
        }
        case SDL_KEYDOWN:
            _eventSystem->KeyDown(ui::KeyEvent{event.key.keysym.sym, event.key.keysym.scancode,
                                               event.key.keysym.mod, event.key.repeat != 0});
            break;
        case SDL_TEXTINPUT:
            _eventSystem->TextInput(event.text.text);
            break;
        default:
            break;
    }
}

void App::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            Pause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // The shown and maximised events also arrive without a minimise before them; only a
            // window that was minimised ends the pause here.
            if (_minimised) {
                _minimised = false;
                Pause(false);
            }
            RedrawAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            OnFocus.Raise(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release of a held button may go to another window now, so no pointer is left
            // pressed.
            _eventSystem->CancelAllPointers();
            OnFocus.Raise(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateViewport();
            RedrawAll();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            RedrawAll();
            break;
        default:
            break;
    }
}

void App::Pause(bool paused) {
    // Minimising, the background events and Quit can ask for the same state in a row; listeners
    // hear of each change once.
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    OnPause.Raise(paused);
}

void App::Quit() {
    if (_quittingRaised) {
        return;
    }
    // The order a phone uses before it ends an app: to the background, then quitting.
    Pause(true);
    // Set before the event, so that Run, which checks this flag after its loop, does not raise
    // OnQuitting a second time.
    _quittingRaised = true;
    _quitRequested = true;
    OnQuitting.Raise();
}

void App::RequestQuit(int exitCode) {
    _exitCode = exitCode;
    // Raises nothing itself: the current frame finishes, then Run leaves its loop and raises
    // OnQuitting there.
    _quitRequested = true;
}

void App::Wake() {
    // HandleEvent ignores this event type; its arrival alone ends SDL_WaitEventTimeout, and the
    // Tick of the next frame picks up the posted work.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

void App::RunFrame() {
    const double wallClock = TakeWallClockDelta(Clock::now());
    // The wall-clock delta is taken even when the fixed step replaces it, since that call also
    // moves _lastFrame on and clears _slept.
    RunFrame(_settings.fixedTimeStep ? _settings.fixedDeltaTime : wallClock);
}

double App::TakeWallClockDelta(Clock::time_point now) {
    double delta = Seconds(now - _lastFrame);
    // A frame after an idle sleep keeps its real length so that delays fall due on time; a
    // long busy frame (a stall) is capped so animations do not jump.
    if (!_slept) {
        // With a maxDeltaTime of 0.1, a frame that follows a 2 s stall advances 0.1 s, while one
        // that follows a 2 s idle sleep advances the full 2 s.
        delta = std::min(delta, _settings.maxDeltaTime);
    }
    _lastFrame = now;
    _slept = false;
    return std::max(0.0, delta);
}

void App::RunOnWallClock(Clock::duration length) {
    const Clock::time_point end = Clock::now() + length;
    // The frames before ran on another clock: the first one here starts a fresh interval.
    _lastFrame = Clock::now();
    _slept = false;
    while (!_quitRequested && Clock::now() < end) {
        const Clock::time_point frameStart = Clock::now();
        RunFrame(TakeWallClockDelta(frameStart));
        if (!_quitRequested) {
            Pace(frameStart, end);  // an idle sleep ends with the stretch
        }
    }
}

void App::RunFrame(double deltaSeconds) {
    // Cleared before any work, so that a request made during this frame is still there when Pace
    // asks IsIdle.
    _scene->ClearFrameRequest();

    ProcessEvents();
    _scheduler->Tick(deltaSeconds);
    const async::IClock& clock = _scheduler->Clock();
    const scene::FrameTime time{clock.DeltaTime(), clock.UnscaledDeltaTime(), clock.GameTime(),
                                clock.RealTime(), static_cast<std::uint64_t>(clock.FrameCount())};
    // Loops over a copy because an updater may add or remove updaters while it runs. The lookup
    // skips one removed earlier in this frame, which may no longer exist; one added now first runs
    // in the next frame.
    const std::vector<IFrameUpdater*> updaters = _updaters;
    for (IFrameUpdater* updater : updaters) {
        if (std::find(_updaters.begin(), _updaters.end(), updater) != _updaters.end()) {
            updater->UpdateFrame(time);
        }
    }
    _scene->Update(time);
    _scene->FlushDestroyed();
    if (_scene->IsDirty()) {
        Render(true);
    }
    ++_frames;
}

void App::Render(bool present) {
    _drawer.Draw(*_scene, *_renderer, _viewport, _settings.letterboxColor, present);
    // Cleared before OnFrameDrawn, so that a change made by a listener marks the scene for the
    // next frame instead of being wiped.
    _scene->ClearDirty();
    ++_renderedFrames;
    OnFrameDrawn.Raise();
}

void App::RedrawAll() {
    // Both calls are needed: RunFrame draws nothing while the scene is clean, and the drawer would
    // otherwise repaint only the damaged parts.
    _drawer.InvalidateAll();
    _scene->MarkDirty();
}

void App::DrawWholeFrame() {
    _drawer.DrawWhole(*_scene, *_renderer, _viewport, _settings.letterboxColor);
}

bool App::IsIdle() const {
    if (_scene->IsFrameRequested() || _scene->IsDirty() || AnyUpdaterBusy()) {
        return false;
    }
    const auto deadline = _scheduler->NextDeadline();
    return !deadline || *deadline > _scheduler->Clock().RealTime();
}

double App::IdleTimeout() const {
    if (!IsIdle()) {
        return 0.0;
    }
    const auto deadline = _scheduler->NextDeadline();
    // The clock stands still between frames, so the time since the frame began is taken off too: a
    // deadline at 10.5 s, a clock at 10.0 s and 0.02 s spent leave 0.48 s.
    const double untilDeadline =
        deadline ? *deadline - _scheduler->Clock().RealTime() - Seconds(Clock::now() - _lastFrame)
                 : _settings.maxIdleSleep;
    const double longest = _frameLimited ? std::min(_settings.maxIdleSleep, FrameLimitedIdleSleep)
                                         : _settings.maxIdleSleep;
    // std::clamp needs ordered bounds, so maxIdleSleep must not be negative. A deadline that has
    // passed meanwhile gives 0.
    return std::clamp(untilDeadline, 0.0, longest);
}

double App::WantedFrameRate() const {
    // A pending redraw or a due wait asks for full speed; only otherwise do the rates of the scene
    // and of the busy updaters count, and the highest of them wins.
    if (_scene->IsDirty()) {
        return scene::DisplayFrameRate;
    }
    const auto deadline = _scheduler->NextDeadline();
    if (deadline && *deadline <= _scheduler->Clock().RealTime()) {
        return scene::DisplayFrameRate;
    }
    double rate = _scene->RequestedFrameRate();
    for (const IFrameUpdater* updater : _updaters) {
        if (updater->IsBusy()) {
            rate = std::max(rate, updater->FrameRate());
        }
    }
    return rate;
}

double App::FrameInterval() const {
    double rate = WantedFrameRate();
    if (rate <= 0.0) {
        rate = scene::DisplayFrameRate;  // idle: only the cap limits the next frame
    }
    if (_settings.targetFrameRate > 0.0) {
        rate = std::min(rate, _settings.targetFrameRate);
    }
    // With a wanted rate of 30 and a target of 60 the interval is 1/30 s. A rate that is still
    // infinite, with no target to lower it, gives 0 and so no wait.
    return std::isfinite(rate) ? 1.0 / rate : 0.0;
}

void App::Pace(Clock::time_point frameStart, std::optional<Clock::time_point> wakeBy) {
    const Clock::time_point now = Clock::now();
    const double spent = Seconds(now - frameStart);
    if (IsIdle()) {
        // Sleep until input arrives or the scheduler's next deadline, but never run frames
        // faster than the cap.
        const double capInterval =
            _settings.targetFrameRate > 0.0 ? 1.0 / _settings.targetFrameRate : 0.0;
        // With a target of 60, a frame that took 4 ms and a deadline 5 ms away, the cap wins: 16.7
        // - 4 = 12.7 ms, which is then rounded up to 13.
        double timeout = std::max(IdleTimeout(), capInterval - spent);
        if (wakeBy) {
            timeout = std::min(timeout, Seconds(*wakeBy - now));
        }
        if (timeout > 0.0) {
            // The nullptr leaves the event in the queue for ProcessEvents. Rounding up keeps a
            // wait of 0.4 ms from becoming 0 and the loop from waking just before its deadline.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(timeout * 1000.0)));
            _slept = true;
        }
        return;
    }
    const double remaining = FrameInterval() - spent;
    if (remaining > 0.0) {
        SDL_Delay(static_cast<Uint32>(std::floor(remaining * 1000.0)));
    }
}

int App::Run(std::optional<std::uint64_t> maxFrames) {
    _frameLimited = maxFrames.has_value();
    std::uint64_t ran = 0;
    while (!_quitRequested) {
        const Clock::time_point frameStart = Clock::now();
        RunFrame();
        ++ran;
        if (_quitRequested || (maxFrames && ran >= *maxFrames)) {
            break;
        }
        // With a fixed step the frames follow each other at once, as their clock does not depend
        // on real time.
        if (!_settings.fixedTimeStep) {
            Pace(frameStart);
        }
    }
    if (!_quittingRaised) {
        _quittingRaised = true;
        OnQuitting.Raise();
    }
    return _exitCode;
}

std::optional<std::string> App::SaveScreenshot(const std::filesystem::path& path) {
    // Drawn afresh and whole (without damage outlines) and read before presenting: after a
    // present, a GPU back buffer holds nothing reliable.
    DrawWholeFrame();
    // The whole state was just drawn, so without this the next frame would draw it again for
    // nothing.
    _scene->ClearDirty();
    ++_renderedFrames;
    auto error = _renderer->SavePng(path);
    _renderer->Present();
    return error;
}

}  // namespace quendle::engine::app
