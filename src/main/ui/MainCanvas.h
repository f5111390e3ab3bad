#pragma once

#include "engine/layout/ComponentType.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace quendle::main::ui {

/// The root surface every screen of the application is placed in, in layered containers (the
/// screen asset "MainCanvas"; its layout decides which container draws over which). The fields
/// are set in the asset; reading a container that the asset does not set is a programming fault
/// (std::logic_error).
class MainCanvas : public engine::scene::Component {
public:
    engine::scene::Ref<engine::ui::Canvas> canvas;
    /// The main menu, the game screen and the win screen.
    engine::scene::Ref<engine::scene::Node> childContainer;
    /// The settings background and the settings screens.
    engine::scene::Ref<engine::scene::Node> foregroundChildContainer;
    /// The generic popup.
    engine::scene::Ref<engine::scene::Node> popupContainer;
    /// Not used by code; the layout may place tutorial art there.
    engine::scene::Ref<engine::scene::Node> tutorialContainer;
    /// The loading cover.
    engine::scene::Ref<engine::scene::Node> loadingContainer;

    static void DescribeLayout(engine::layout::ComponentType<MainCanvas>& type) {
        type.Reference("canvas", &MainCanvas::canvas)
            .Reference("childContainer", &MainCanvas::childContainer)
            .Reference("foregroundChildContainer", &MainCanvas::foregroundChildContainer)
            .Reference("popupContainer", &MainCanvas::popupContainer)
            .Reference("tutorialContainer", &MainCanvas::tutorialContainer)
            .Reference("loadingContainer", &MainCanvas::loadingContainer);
    }

    [[nodiscard]] engine::scene::Node& Container() const { return *childContainer; }
    [[nodiscard]] engine::scene::Node& ForegroundContainer() const {
        return *foregroundChildContainer;
    }
    [[nodiscard]] engine::scene::Node& PopupContainer() const { return *popupContainer; }
    [[nodiscard]] engine::scene::Node& LoadingContainer() const { return *loadingContainer; }

    /// Draws the canvas through `camera` (none: the scene's main camera).
    void SetCameraCanvas(engine::scene::Camera* camera) { canvas->SetWorldCamera(camera); }
};

}  // namespace quendle::main::ui
