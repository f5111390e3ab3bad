#pragma once

#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/EventSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"

namespace quendle::engine::ui::gallery {

/// A screen that shows every UI component of the engine, built in code: buttons (with a click
/// counter), switches, a keypad laid out by a grid that also takes the physical keyboard,
/// labels in each weight with alignment and wrapping, images (rounded, outlined, textured,
/// translucent), group opacity, a paged horizontal scroll view with page dots, and an overlay
/// on its own canvas layer whose input blocker catches every tap.
///
/// Paths of interest for tests and scripts: "Gallery/Buttons/Primary", ".../Counter",
/// "Gallery/Keypad/Keys/Key5", "Gallery/Keypad/Display", "Gallery/Scroll/Viewport",
/// "Overlay" (a root, inactive until "Gallery/Header/ShowOverlay" is tapped).
class ComponentGallery : public scene::Component {
public:
    /// Builds the gallery (a camera, the "Gallery" canvas and the "Overlay" canvas) as roots of
    /// `scene` and returns its controller. `eventSystem` feeds the keypad from the keyboard.
    static ComponentGallery& Build(scene::Scene& scene, EventSystem& eventSystem);

    [[nodiscard]] int ClickCount() const { return _clicks; }
    [[nodiscard]] const std::string& TypedText() const { return _typed; }

protected:
    void OnDestroy() override;

private:
    void Wire(EventSystem& eventSystem);
    void Count();
    void Type(const std::string& key);
    void UpdateDots(float position);

    friend struct GalleryParts;
    int _clicks = 0;
    std::string _typed;
    scene::Ref<Button> _primary;
    scene::Ref<Label> _counter;
    scene::Ref<Label> _display;
    scene::Ref<ScrollRect> _scroll;
    std::vector<scene::Ref<Image>> _dots;
    std::vector<std::pair<scene::Ref<Button>, std::string>> _keys;
    scene::Ref<Button> _showOverlay;
    scene::Ref<Button> _closeOverlay;
    scene::Ref<scene::Node> _overlay;
    EventSystem* _eventSystem = nullptr;
    events::EventSubscription _keySubscription;
};

}  // namespace quendle::engine::ui::gallery
