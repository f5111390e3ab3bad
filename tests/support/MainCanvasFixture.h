#pragma once

#include <memory>

#include "engine/scene/Scene.h"
#include "main/ui/MainCanvas.h"
#include "main/ui/MainCanvasPopupContainer.h"
#include "utils/instance_container/Disposable.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::tests {

/// The application's main canvas, as its screen asset builds it, on a root "MainCanvas" of a
/// scene: a canvas with a raycaster and the containers in drawing order (Container,
/// ForegroundContainer, PopupContainer, TutorialContainer, LoadingContainer), published through
/// an instance container for as long as the fixture lives, and its popup container as the
/// popups' place. It must go before the scene.
class MainCanvasFixture {
public:
    using Slot = utils::instance_container::InstanceContainer<main::ui::MainCanvas>;

    explicit MainCanvasFixture(engine::scene::Scene& scene);
    MainCanvasFixture(const MainCanvasFixture&) = delete;
    MainCanvasFixture& operator=(const MainCanvasFixture&) = delete;

    main::ui::MainCanvas& Canvas() const { return *_canvas; }
    /// The instance container that holds the canvas, for binding in a container.
    const std::shared_ptr<Slot>& Container() const { return _slot; }
    /// The popups' place: the popup container of the canvas the slot holds.
    const std::shared_ptr<main::ui::MainCanvasPopupContainer>& PopupContainer() const {
        return _popups;
    }

private:
    std::shared_ptr<Slot> _slot = std::make_shared<Slot>();
    std::shared_ptr<main::ui::MainCanvasPopupContainer> _popups =
        std::make_shared<main::ui::MainCanvasPopupContainer>(_slot);
    main::ui::MainCanvas* _canvas = nullptr;
    std::unique_ptr<utils::instance_container::Disposable> _attachment;
};

}  // namespace quendle::tests
