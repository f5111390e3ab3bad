#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/IAssetCatalog.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/events/EventSubscription.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/ComponentType.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"

namespace quendle::engine::ui::gallery {

/// A screen that shows every UI component of the engine, as data: the layout asset "Gallery"
/// (assets/layouts/Gallery.json) holds buttons (with a click counter), switches, a keypad laid
/// out by a grid that also takes the physical keyboard, labels in each weight with alignment
/// and wrapping, images (rounded, outlined, textured, translucent), group opacity, a paged
/// horizontal scroll view with page dots, and an overlay on its own canvas layer whose input
/// blocker catches every tap. This component is the screen's controller; the layout hands it
/// its parts.
///
/// Paths of interest for tests and scripts: "Gallery/Buttons/Row/Primary",
/// "Gallery/Buttons/Counter", "Gallery/Keypad/Keys/Key5", "Gallery/Keypad/Display",
/// "Gallery/Scroll/Viewport", "Gallery/Overlay" (inactive until "Gallery/Header/ShowOverlay" is
/// tapped), "Gallery/Overlay/Dialog/Close".
class ComponentGallery : public scene::Component {
public:
    static constexpr const char* AssetKey = "Gallery";

    /// Registers the controller under its name ("ComponentGallery") with `registry`.
    static void Register(layout::ComponentRegistry& registry);
    static void DescribeLayout(layout::ComponentType<ComponentGallery>& type);

    /// Instantiates the gallery layout as a root of `scene` and returns its controller, wired
    /// to `eventSystem` for the keyboard. Throws std::invalid_argument when the layout has no
    /// ComponentGallery on its root.
    static ComponentGallery& Instantiate(const layout::ScreenLayout& layout, scene::Scene& scene,
                                         EventSystem& eventSystem);
    /// Reads "Gallery" from the assets folder at once (AssetsDirectory::Locate when none is
    /// given), as the catalogue does, and instantiates it: for tests and benchmarks that need
    /// the screen in this call. Throws assets::AssetLoadError (a std::runtime_error) naming the
    /// file and the fault.
    static ComponentGallery& Build(scene::Scene& scene, EventSystem& eventSystem,
                                   const std::optional<std::filesystem::path>& assetsFolder = {});
    /// Loads "Gallery" through `catalog` (registering the controller with the global registry
    /// first), instantiates it and releases the layout. Fails with the catalogue's error.
    static async::Task<ComponentGallery*> Load(assets::IAssetCatalog& catalog, scene::Scene& scene,
                                               EventSystem& eventSystem);

    [[nodiscard]] int ClickCount() const { return _clicks; }
    [[nodiscard]] const std::string& TypedText() const { return _typed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Wire(EventSystem& eventSystem);
    void Count();
    void Type(const std::string& key);
    void UpdateDots(float position);

    int _clicks = 0;
    std::string _typed;
    scene::Ref<Button> _primary;
    scene::Ref<Button> _secondary;
    scene::Ref<Label> _counter;
    scene::Ref<Label> _display;
    scene::Ref<ScrollRect> _scroll;
    std::vector<scene::Ref<Image>> _dots;
    std::vector<scene::Ref<Button>> _keys;
    scene::Ref<Button> _showOverlay;
    scene::Ref<Button> _closeOverlay;
    scene::Ref<scene::Node> _overlay;
    scene::Ref<Image> _texture;
    EventSystem* _eventSystem = nullptr;
    events::EventSubscription _keySubscription;
};

}  // namespace quendle::engine::ui::gallery
