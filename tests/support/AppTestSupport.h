#pragma once

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/geometry/Vector2.h"
#include "engine/scene/Node.h"

namespace quendle::engine::app::testing {

/// A headless app on a fixed time step (540 x 960 pixels, half the design size).
inline AppSettings HeadlessSettings() {
    AppSettings settings;
    settings.headless = true;
    settings.fixedTimeStep = true;
    return settings;
}

/// Pushes a real SDL mouse event; the app handles it in its next frame's input phase.
inline void PushMouse(Uint32 type, geometry::Vector2 pixels) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Sint32>(pixels.x);
        event.motion.y = static_cast<Sint32>(pixels.y);
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(pixels.x);
        event.button.y = static_cast<Sint32>(pixels.y);
        event.button.clicks = 1;
    }
    SDL_PushEvent(&event);
}

inline void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

/// The output pixel at the centre of a node, after layout.
inline geometry::Vector2 PixelCentre(App& app, scene::Node& node) {
    app.GetScene().EnsureLayout();
    const geometry::Vector2 design = node.Transform().WorldCenter();
    const geometry::Rect& v = app.Viewport();
    const float scale = v.height / app.Settings().designSize.y;
    return {v.x + design.x * scale, v.y + design.y * scale};
}

}  // namespace quendle::engine::app::testing
