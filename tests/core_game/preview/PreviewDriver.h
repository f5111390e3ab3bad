/*
 * Runs the preview inside a test and plays it through pointer events instead of calls to the
 * screens. A path names a node, its centre is turned from design units into window pixels, and the
 * press and release go to the event system with frames run in between. Time passes only when a
 * frame is run, so a test must advance it before it looks at anything that takes time.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core_game/preview/PreviewMode.h"
#include "engine/app/App.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Artifacts.h"

namespace quendle::core_game::preview::testing {

/// The game executable's preview, headless at 540 x 960 on a fixed 1/60 s step, driven by real
/// pointer input at the event system.
class PreviewDriver {
public:
    explicit PreviewDriver(PreviewOptions options) {
        // Set before the app is built, so that SDL finds its dummy audio driver when sound starts
        // and needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::app::AppSettings settings;
        settings.headless = true;
        settings.fixedTimeStep = true;
        _app = std::make_unique<engine::app::App>(settings);
        options.mute = true;
        _preview = std::make_unique<PreviewMode>(*_app, std::move(options));
        // One frame is run at once, so a test never meets a preview that has not yet been updated.
        Frame();
    }
    ~PreviewDriver() {
        // The preview was built on a reference to the app, so it has to go first.
        _preview.reset();
        _app.reset();
    }

    engine::app::App& App() { return *_app; }
    PreviewMode& Preview() { return *_preview; }

    void Frame() { _app->RunFrame(); }
    void Advance(double seconds) {
        // The small margin absorbs rounding in the summed steps: 0.1 s is 6 frames, and without it
        // a sum just below 0.1 would add a seventh. Zero or less runs none.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            Frame();
        }
    }

    /// The node at `path` below the preview's canvas ("CoreGameScreen/Keyboard/KeyOK").
    engine::scene::Node& Node(const std::string& path) {
        engine::scene::Node* node = _app->GetScene().Find("PreviewCanvas/" + path);
        if (node == nullptr) {
            throw std::runtime_error("no node at " + path);
        }
        return *node;
    }

    engine::geometry::Vector2 Pixels(engine::geometry::Vector2 design) {
        const auto& v = _app->Viewport();
        // The design is 1920 units high, so a viewport of 960 pixels gives a scale of 0.5. The
        // design point (540, 960) then lies 270 and 480 pixels from the viewport's corner.
        const float scale = v.height / 1920.0f;
        return {v.x + design.x * scale, v.y + design.y * scale};
    }

    void Tap(const std::string& path) {
        // The layout is brought up to date first, because a centre read from an old layout could
        // send the tap to the wrong place.
        _app->GetScene().EnsureLayout();
        const auto at = Pixels(Node(path).Transform().WorldCenter());
        _app->GetEventSystem().PointerDown(0, at);
        Frame();
        _app->GetEventSystem().PointerUp(0, at);
        Frame();
    }

    /// A finger moving `dx` design units across the node at `path` over `frames` frames.
    void Swipe(const std::string& path, float dx, int frames) {
        _app->GetScene().EnsureLayout();
        auto at = Node(path).Transform().WorldCenter();
        _app->GetEventSystem().PointerDown(0, Pixels(at));
        Frame();
        for (int i = 0; i < frames; ++i) {
            // The way is split evenly, so 300 units over 6 frames move 50 at a time. With 0 frames
            // the finger goes down and up on the spot.
            at.x += dx / static_cast<float>(frames);
            _app->GetEventSystem().PointerMove(0, Pixels(at));
            Frame();
        }
        _app->GetEventSystem().PointerUp(0, Pixels(at));
        Frame();
    }

    /// Writes the current frame to build/<preset>/artifacts/<name>.png.
    void Screenshot(const std::string& name) {
        const auto error = _app->SaveScreenshot(tests::Artifacts() / (name + ".png"));
        // A failed assertion leaves this function only; the calling test is marked as failed but
        // carries on.
        ASSERT_FALSE(error.has_value()) << *error;
    }

private:
    std::unique_ptr<engine::app::App> _app;
    std::unique_ptr<PreviewMode> _preview;
};

}  // namespace quendle::core_game::preview::testing
