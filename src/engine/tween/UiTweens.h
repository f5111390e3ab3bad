#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace quendle::engine::tween {

/// Tweens of screen objects. Each is tied to the object it changes: it is killed (its awaiters
/// see a cancellation) once that object, or the node it sits on, is destroyed, so a tween never
/// writes into a destroyed screen. They run on `manager`, the current one unless given.
class UiTweens {
public:
    /// Fades a group opacity to `endAlpha` (0..1) over `duration` game seconds.
    static Tween Fade(ui::CanvasGroup& group, float endAlpha, double duration,
                      TweenManager& manager = TweenManager::Current());
    /// Fades the alpha of a graphic's colour (an image, a label), keeping its red, green, blue.
    static Tween FadeAlpha(ui::Graphic& graphic, float endAlpha, double duration,
                           TweenManager& manager = TweenManager::Current());
    /// Turns a node's rotation (degrees, clockwise on screen) to `endDegrees`.
    static Tween Rotate(scene::Node& node, float endDegrees, double duration,
                        RotateMode mode = RotateMode::Shortest,
                        TweenManager& manager = TweenManager::Current());
    /// A float tween through a getter and setter that belong to `target`.
    static Tween To(scene::Object& target, std::function<float()> getter,
                    std::function<void(float)> setter, float endValue, double duration,
                    TweenManager& manager = TweenManager::Current());

    /// Ties an existing tween to `target` (see Tween::SetTarget).
    static Tween& TieTo(Tween& tween, scene::Object& target);
};

}  // namespace quendle::engine::tween
