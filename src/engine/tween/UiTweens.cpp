/*
 * Builds tweens that reach a screen object through a raw pointer and ties each to a liveness
 * check, which the core runs at the start of every advance. The tween is made first and tied
 * afterwards, which works because a new tween is not advanced until a later Update.
 */
#include "engine/tween/UiTweens.h"

#include <utility>

#include "engine/scene/Ref.h"

namespace quendle::engine::tween {

namespace {

// Captures a Ref, not the pointer, so the check can still be asked after the target is gone.
std::function<bool()> AliveCheck(scene::Object& target) {
    return [ref = scene::Ref<scene::Object>(&target)] { return ref.Get() != nullptr; };
}

}  // namespace

// SetTarget replaces the earlier check, so only the last target tied counts.
Tween& UiTweens::TieTo(Tween& tween, scene::Object& target) {
    return tween.SetTarget(AliveCheck(target));
}

Tween UiTweens::To(scene::Object& target, std::function<float()> getter,
                   std::function<void(float)> setter, float endValue, double duration,
                   TweenManager& manager) {
    Tween tween = manager.To(std::move(getter), std::move(setter), endValue, duration);
    return TieTo(tween, target);
}

Tween UiTweens::Fade(ui::CanvasGroup& group, float endAlpha, double duration,
                     TweenManager& manager) {
    // The target check runs before every write, so the raw pointer is never used dangling.
    ui::CanvasGroup* g = &group;
    return To(
        group, [g] { return g->Alpha(); }, [g](float alpha) { g->SetAlpha(alpha); }, endAlpha,
        duration, manager);
}

// The colour is read again at each write, so red, green or blue changed during the fade is kept.
Tween UiTweens::FadeAlpha(ui::Graphic& graphic, float endAlpha, double duration,
                          TweenManager& manager) {
    ui::Graphic* g = &graphic;
    return To(
        graphic, [g] { return g->GetColor().a; },
        [g](float alpha) { g->SetColor(g->GetColor().WithAlpha(alpha)); }, endAlpha, duration,
        manager);
}

// Goes through the manager's Rotate, because To would treat the angle as a plain number and turn
// from 350 to 10 the long way.
Tween UiTweens::Rotate(scene::Node& node, float endDegrees, double duration, RotateMode mode,
                       TweenManager& manager) {
    scene::Node* n = &node;
    Tween tween = manager.Rotate([n] { return n->Transform().Rotation(); },
                                 [n](float degrees) { n->Transform().SetRotation(degrees); },
                                 endDegrees, duration, mode);
    return TieTo(tween, node);
}

}  // namespace quendle::engine::tween
