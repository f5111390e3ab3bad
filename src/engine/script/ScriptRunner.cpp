/*
 * Plays a parsed script against the running game: input goes in as SDL events, and checks read the
 * scene tree. Run hands the commands in order to Execute, where a check that does not hold throws
 * a Failure; Run turns it into a ScriptResult and stops. Waits and input commands let the game
 * proceed through Frame, while Hold gives the loop to the app for a stretch of wall clock. With a
 * fixed time step, Frame keeps game time still as long as outside work is pending, so a script's
 * timing does not hang on how fast that work is. The last node lookup, the busy limit and the quit
 * flag are kept between commands.
 */
#include "engine/script/ScriptRunner.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <thread>

#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/Label.h"

namespace quendle::engine::script {

namespace {

using Kind = ScriptCommand::Kind;

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

void PushMouseButton(Uint32 type, geometry::Vector2 point) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(std::lround(point.x));
    event.button.y = static_cast<Sint32>(std::lround(point.y));
    SDL_PushEvent(&event);
}

// Queues a key event. The scancode is looked up from the key through the current keyboard layout,
// so that handlers reading either one get a matching pair.
void PushKeyEvent(Uint32 type, SDL_Keycode key, std::uint16_t modifiers = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

void PushText(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds. std::string::copy writes no terminator;
    // the zeroed event provides it.
    text.copy(event.text.text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

// Whether a player sees a node: drawn at full opacity, not drawn at all, or fading between.
enum class Sight { Shown, Hidden, Fading };

// Judges what a player would see and writes the reason to `found` on each path, for use in a
// failure message. The tests run from the plainest cause to the finest, and the first that applies
// is the one reported. A missing node counts as hidden.
Sight SightOf(const scene::Node* node, std::string& found) {
    if (node == nullptr) {
        found = "found no node";
        return Sight::Hidden;
    }
    if (!node->ActiveInHierarchy()) {
        found = "found it inactive";
        return Sight::Hidden;
    }
    // Starts at the node itself and goes up to the root, since a disabled canvas on an ancestor
    // hides the node even though it is still active in the hierarchy.
    for (const scene::Node* n = node; n != nullptr; n = n->Parent()) {
        if (const auto* canvas = n->GetComponent<ui::Canvas>();
            canvas != nullptr && !canvas->Enabled()) {
            found = "found it on a switched-off layer (" + Quote(n->Name()) + ")";
            return Sight::Hidden;
        }
    }
    const float alpha = ui::CanvasGroup::EffectiveAlpha(*node);
    if (alpha <= 0.0F) {
        found = "found it fully transparent";
        return Sight::Hidden;
    }
    // The small margin lets a fade that stops a rounding error short of 1 count as shown. An
    // opacity of 0.95 is Fading, which satisfies neither a check for shown nor one for hidden.
    if (alpha < 0.999F) {
        char opacity[32];
        std::snprintf(opacity, sizeof(opacity), "%.2f", static_cast<double>(alpha));
        found = "found it fading (opacity " + std::string(opacity) + ")";
        return Sight::Fading;
    }
    found = "found it shown";
    return Sight::Shown;
}

}  // namespace

// A stream cannot be copied, so `_out` refers to the caller's and has to outlive the runner.
ScriptRunner::ScriptRunner(app::App& app, std::ostream& out) : _app(app), _out(out) {}

// Stops at the first command that fails and returns exit code 1. The message joins script name,
// line number, source line and reason, as in "a.txt:3: tap Menu: the node is not active".
ScriptResult ScriptRunner::Run(const Script& script) {
    for (const ScriptCommand& command : script.Commands()) {
        try {
            Execute(command);
        } catch (const Failure& failure) {
            ScriptResult result{1, script.Name() + ":" + std::to_string(command.line) + ": " +
                                       command.source + ": " + failure.what};
            _out << "script failed: " << result.message << std::endl;
            return result;
        } catch (const std::exception& e) {
            // A fault of the game itself while the command ran.
            ScriptResult result{1, script.Name() + ":" + std::to_string(command.line) + ": " +
                                       command.source + ": the game failed: " + e.what()};
            _out << "script failed: " << result.message << std::endl;
            return result;
        }
        // Tested before the app's own quit request: after a close command both may be set, and
        // that is a pass.
        if (_quit) {
            break;
        }
        // A game that quits during the last command has left nothing undone, so that is not a
        // failure. Comparing addresses finds the last command even when an equal one stands
        // earlier.
        if (_app.IsQuitRequested() && &command != &script.Commands().back()) {
            // The rest of the script cannot run: not a pass.
            ScriptResult result{1, script.Name() + ":" + std::to_string(command.line) + ": " +
                                       command.source + ": the game quit before the script ended"};
            _out << "script failed: " << result.message << std::endl;
            return result;
        }
    }
    _out << "script passed: " << script.Name() << std::endl;
    return {};
}

// Returning normally means the command passed; a failure leaves as an exception. The expect,
// screenshot and log commands run no frame, so they see the state the previous command left
// behind.
void ScriptRunner::Execute(const ScriptCommand& command) {
    switch (command.kind) {
        case Kind::Tap:
            Tap(command);
            break;
        case Kind::Key:
            // Press and release are queued together and followed by one frame. Parse has already
            // taken the modifiers off the name and checked that SDL knows it.
            PushKeyEvent(SDL_KEYDOWN, SDL_GetKeyFromName(command.path.c_str()), command.modifiers);
            PushKeyEvent(SDL_KEYUP, SDL_GetKeyFromName(command.path.c_str()), command.modifiers);
            Frame();
            break;
        case Kind::Type:
            Type(command);
            break;
        case Kind::Wait:
            WaitGameTime(command.number, command);
            break;
        case Kind::Frames:
            // Parse made sure the number is whole, so counting in double is exact: 3 runs frames
            // for i = 0, 1 and 2. A quit request ends the loop early and is left for Run to judge.
            for (double i = 0; i < command.number && !_app.IsQuitRequested(); ++i) {
                Frame();
            }
            break;
        case Kind::Screenshot: {
            const std::filesystem::path file = command.path;
            // An error in creating the folders is dropped here because saving into a missing
            // folder fails next, and that error is reported.
            std::error_code ignored;
            if (file.has_parent_path()) {
                std::filesystem::create_directories(file.parent_path(), ignored);
            }
            // A returned value is the error text; an empty one means the file was written.
            if (const auto error = _app.SaveScreenshot(file)) {
                throw Failure{"cannot write the screenshot: " + *error};
            }
            break;
        }
        case Kind::ExpectText: {
            std::string text;
            // When this returns false, `text` holds the reason instead of a label's text.
            if (!ReadText(command.path, text)) {
                throw Failure{text};
            }
            if (text != command.text) {
                throw Failure{"found " + Quote(text)};
            }
            break;
        }
        case Kind::ExpectActive: {
            // A missing node fails this check through Require, while expect-inactive below accepts
            // it.
            const scene::Node& node = Require(command.path);
            if (!node.ActiveInHierarchy()) {
                throw Failure{node.ActiveSelf() ? "found it inactive (a parent is inactive)"
                                                : "found it inactive"};
            }
            break;
        }
        case Kind::ExpectInactive:
            if (const scene::Node* node = Find(command.path);
                node != nullptr && node->ActiveInHierarchy()) {
                throw Failure{"found it active"};
            }
            break;
        case Kind::ExpectShown:
        case Kind::ExpectHidden: {
            std::string found;
            const Sight sight = SightOf(Find(command.path), found);
            // The sight must match exactly, so a node caught in the middle of a fade fails both
            // commands.
            if (sight != (command.kind == Kind::ExpectShown ? Sight::Shown : Sight::Hidden)) {
                throw Failure{found};
            }
            break;
        }
        case Kind::WaitUntilText:
        case Kind::WaitUntilActive:
        case Kind::WaitUntilInactive:
        case Kind::WaitUntilShown:
        case Kind::WaitUntilHidden:
            WaitUntil(command);
            break;
        case Kind::Log:
            _out << "[script] " << command.text << std::endl;
            break;
        case Kind::LogCpu: {
            // The processor time of the whole process so far (every thread), for measuring
            // what a stretch of a script costs.
            const double cpuMs =
                static_cast<double>(std::clock()) * 1000.0 / static_cast<double>(CLOCKS_PER_SEC);
            _out << "[script] " << command.text << (command.text.empty() ? "" : " ")
                 << "cpu_ms=" << cpuMs << " frames=" << _app.FrameCount()
                 << " drawn=" << _app.RenderedFrameCount() << std::endl;
            break;
        }
        case Kind::BusyLimit:
            // Holds for the frames of the commands that follow, until another busy-limit replaces
            // it.
            _busyLimit = command.number;
            break;
        case Kind::Hold:
            Hold(command.number);
            break;
        case Kind::Quit:
            _quit = true;
            break;
        case Kind::Close: {
            // What the window's close button sends; the frame handles it as the platform's
            // quit (pause, then quitting).
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            // One frame lets the app handle the quit event. `_quit` is then set so that Run ends
            // with a pass and does not report that the game quit early.
            Frame();
            _quit = true;
            break;
        }
    }
}

// Runs one frame. With a fixed step, game time moves by fixedDeltaTime when no work is held and no
// posted answer is waiting; otherwise the frame runs with a step of 0. A loop that waits for game
// time may therefore take more frames than its seconds divided by the step.
void ScriptRunner::Frame() {
    if (!_app.Settings().fixedTimeStep) {
        _app.RunFrame();  // --real-time: the wall clock drives
        return;
    }
    async::Scheduler& scheduler = _app.GetScheduler();
    // The holds first, then the answers posted from other threads: work lets go of its hold
    // only after it has posted its answer, so seeing no hold means its answer is visible.
    const std::optional<async::BusyResources::Entry> busy = scheduler.Busy().Oldest();
    // No hold is not enough: an answer may be posted but not yet run. A frame with a step of 0
    // runs it first, so game time does not move past it.
    if (!busy && scheduler.ForeignPostCount() == 0) {
        _app.RunFrame(_app.Settings().fixedDeltaTime);
        return;
    }
    if (busy) {
        // Measured from the start of the oldest hold, on the wall clock, since game time is
        // standing still. A series of short holds does not add up to the limit.
        const double held =
            std::chrono::duration<double>(async::BusyResources::WallClock::now() - busy->since)
                .count();
        if (held > _busyLimit) {
            char seconds[32];
            std::snprintf(seconds, sizeof(seconds), "%g", _busyLimit);
            throw Failure{"game time has been held for " + std::string(seconds) +
                          " s on the wall clock by work outside the game loop: " + busy->what +
                          " (busy-limit SECONDS sets how long it may take)"};
        }
    }
    // Time holds still; the outside work goes on meanwhile (the frame polls the network and
    // runs what was handed over).
    _app.RunFrame(0.0);
    // Asked again after the frame, which may have finished the work or received an answer. With an
    // answer waiting, the next frame should come at once, so there is no sleep.
    if (scheduler.Busy().Any() && scheduler.ForeignPostCount() == 0) {
        // Nothing to do but wait: leave the processor to the threads doing the work.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Keeps the last lookup, as the wait commands ask for the same path frame after frame. The tree is
// searched again when the path or the tree version differs. A search that found nothing is kept
// too, until the tree changes.
scene::Node* ScriptRunner::Find(const std::string& path) const {
    const scene::Scene& scene = _app.GetScene();
    if (!_found.valid || _found.treeVersion != scene.TreeVersion() || _found.path != path) {
        _found.path = path;
        _found.treeVersion = scene.TreeVersion();
        _found.node = scene.Find(path);
        _found.valid = true;
    }
    return _found.node.Get();
}

// Find for commands that cannot go on without the node: a missing one becomes a Failure, so the
// returned reference is valid.
scene::Node& ScriptRunner::Require(const std::string& path) const {
    scene::Node* node = Find(path);
    if (node == nullptr) {
        throw Failure{"found no node " + Quote(path)};
    }
    return *node;
}

// On true, `text` is the label's text; on false it is the reason, worded for a failure message.
// WaitUntil and expect-text both depend on this double use.
bool ScriptRunner::ReadText(const std::string& path, std::string& text) const {
    const scene::Node* node = Find(path);
    if (node == nullptr) {
        text = "found no node " + Quote(path);
        return false;
    }
    // The node's own label, or the first below it (a button's caption).
    const ui::Label* label = node->GetComponentInChildren<ui::Label>(true);
    if (label == nullptr) {
        text = "found no label at or below " + Quote(path);
        return false;
    }
    text = label->Text();
    return true;
}

// Presses at the place where the node's centre is drawn. The node itself is not called: the events
// take the same way as a player's, and the app decides what lies under that point.
void ScriptRunner::Tap(const ScriptCommand& command) {
    scene::Node& node = Require(command.path);
    if (!node.ActiveInHierarchy()) {
        throw Failure{"the node is not active"};
    }
    scene::Scene& scene = _app.GetScene();
    // Brings the layout up to date before the centre is read below; a change made since the last
    // layout would otherwise send the press to the old place.
    scene.EnsureLayout();
    // Through the camera of the node's own drawing layer: the innermost canvas that is one.
    const std::vector<ui::CanvasLayer> layers = ui::CollectCanvasLayers(scene, _app.Viewport());
    // Used when neither the node nor an ancestor is the canvas of a drawing layer.
    geometry::Affine2D designToPixels =
        scene::Camera::DefaultDesignToPixels(_app.Settings().designSize, _app.Viewport());
    bool onLayer = false;
    // Goes from the node towards the root, so the first match is the innermost layer. The break
    // leaves just the inner loop; `onLayer` ends the outer one.
    for (const scene::Node* n = &node; n != nullptr && !onLayer; n = n->Parent()) {
        for (const ui::CanvasLayer& layer : layers) {
            if (&layer.canvas->GetNode() == n) {
                designToPixels = layer.designToPixels;
                onLayer = true;
                break;
            }
        }
    }
    const geometry::Vector2 pixels = designToPixels.Apply(node.Transform().WorldCenter());
    // SDL mouse events are in window points; the app turns them into pixels.
    const geometry::Vector2 pixelsPerPoint = _app.WindowToPixels(1.0F, 1.0F);
    // Undoes the app's conversion. If one window point is 2 pixels wide, pixel 540 is sent as
    // point 270.
    const geometry::Vector2 point{pixels.x / pixelsPerPoint.x, pixels.y / pixelsPerPoint.y};
    PushMouseButton(SDL_MOUSEBUTTONDOWN, point);
    PushMouseButton(SDL_MOUSEBUTTONUP, point);
    Frame();
}

void ScriptRunner::Type(const ScriptCommand& command) {
    // Each character as a player's key press: its key (when it has one) and its text.
    const std::string& text = command.text;
    for (std::size_t i = 0; i < text.size();) {
        // One UTF-8 sequence: a lead byte and its continuation bytes.
        std::size_t length = 1;
        // Continuation bytes have the top bits 10, which the mask 0xC0 isolates. "é" is C3 A9: A9
        // & C0 is 80, so the length becomes 2. The length starts at 1, so the loop advances even
        // on malformed text.
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0U) == 0x80U) {
            ++length;
        }
        const std::string character = text.substr(i, length);
        i += length;
        // A character of several bytes is sent as text alone. The key events carry no modifiers,
        // so "A" and "a" press the same key and differ in their text event.
        const SDL_Keycode key = length == 1 ? SDL_GetKeyFromName(character.c_str()) : SDLK_UNKNOWN;
        if (key != SDLK_UNKNOWN) {
            PushKeyEvent(SDL_KEYDOWN, key);
        }
        PushText(character);
        if (key != SDLK_UNKNOWN) {
            PushKeyEvent(SDL_KEYUP, key);
        }
        // One frame for each character, so the game handles them one at a time, as it would when a
        // player types.
        Frame();
    }
}

void ScriptRunner::Hold(double seconds) {
    // The game as it runs in play, for a stretch of wall clock; what it drew meanwhile is
    // logged with the stretch's real length, so a measurer can tell the frame rate.
    // The frames run count the loop's wake-ups: at rest, only input and real deadlines.
    const std::uint64_t drawnBefore = _app.RenderedFrameCount();
    // The counters run from the start of the app, so the values from before are subtracted at the
    // end.
    const std::uint64_t runBefore = _app.FrameCount();
    const auto start = std::chrono::steady_clock::now();
    // Seconds in double do not convert by themselves to the clock's whole ticks; the cast drops
    // any fraction of a tick.
    _app.RunOnWallClock(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds)));
    const double held =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[128];
    std::snprintf(line, sizeof(line), "held %.3f s: %llu frames drawn, %llu frames run", held,
                  static_cast<unsigned long long>(_app.RenderedFrameCount() - drawnBefore),
                  static_cast<unsigned long long>(_app.FrameCount() - runBefore));
    _out << "[script] " << line << std::endl;
}

void ScriptRunner::WaitGameTime(double seconds, const ScriptCommand& /*command*/) {
    const async::IClock& clock = _app.GetScheduler().Clock();
    // The deadline is fixed once at the start, so the lengths of single frames do not add up to a
    // drift.
    const double end = clock.GameTime() + seconds;
    // Game time stands still while the time scale is 0: real time bounds the wait then.
    const double realEnd = clock.RealTime() + seconds + 60.0;
    // Many small steps can add up to a hair less than the target; without the margin of 1e-9 that
    // would cost one frame too many. A wait of 0 runs no frame. A quit request ends the wait
    // without a failure of its own.
    while (clock.GameTime() < end - 1e-9 && !_app.IsQuitRequested()) {
        if (clock.RealTime() > realEnd) {
            throw Failure{"game time does not advance (time scale 0?)"};
        }
        Frame();
    }
}

// Looks first and checks the time afterwards. A condition that already holds returns without
// running a frame, a timeout of 0 gives exactly one look, and the state after the last frame is
// still examined before giving up.
void ScriptRunner::WaitUntil(const ScriptCommand& command) {
    const async::IClock& clock = _app.GetScheduler().Clock();
    const double end = clock.GameTime() + command.number;
    const double realEnd = clock.RealTime() + command.number + 60.0;
    // What the latest look found; it ends the failure message, so a timeout tells what was there
    // instead.
    std::string last;
    for (;;) {
        switch (command.kind) {
            case Kind::WaitUntilText: {
                std::string text;
                const bool found = ReadText(command.path, text);
                if (found && text == command.text) {
                    return;
                }
                // Without a label, `text` already holds the full reason and must not be quoted as
                // if it were the label's text.
                last = found ? "found " + Quote(text) : text;
                break;
            }
            case Kind::WaitUntilActive: {
                const scene::Node* node = Find(command.path);
                if (node != nullptr && node->ActiveInHierarchy()) {
                    return;
                }
                last = node == nullptr ? "found no node " + Quote(command.path)
                                       : std::string("found it inactive");
                break;
            }
            case Kind::WaitUntilShown:
            case Kind::WaitUntilHidden: {
                const Sight wanted =
                    command.kind == Kind::WaitUntilShown ? Sight::Shown : Sight::Hidden;
                // SightOf writes its reason straight into `last`. A node that is still fading
                // matches neither wish, so the wait goes on until the fade is done.
                if (SightOf(Find(command.path), last) == wanted) {
                    return;
                }
                break;
            }
            // Execute sends just wait-until-inactive here. As with expect-inactive, a node that
            // does not exist counts as inactive.
            default: {
                const scene::Node* node = Find(command.path);
                if (node == nullptr || !node->ActiveInHierarchy()) {
                    return;
                }
                last = "found it active";
                break;
            }
        }
        // Game time is the normal limit; real time covers a game whose time stands still. A quit
        // request fails here too, as the condition was not met. The message gives the timeout
        // asked for, not the time measured.
        if (clock.GameTime() >= end - 1e-9 || clock.RealTime() > realEnd ||
            _app.IsQuitRequested()) {
            char seconds[32];
            std::snprintf(seconds, sizeof(seconds), "%g", command.number);
            throw Failure{"still waiting after " + std::string(seconds) + " s: " + last};
        }
        Frame();
    }
}

}  // namespace quendle::engine::script
