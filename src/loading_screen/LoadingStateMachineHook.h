#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "common/asset_provider/IAssetProvider.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "loading_screen/LoadingScreen.h"
#include "main/ui/MainCanvas.h"
#include "runtime_state_machine/abstractions/IStateMachineHook.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::loading_screen {

/// Puts the loading cover up around root transitions: before the old state exits it fades the
/// cover in and waits for it; after the new state has entered it starts the fade-out and
/// completes at once (the transition does not wait for it). While the cover is up it stops the
/// keyboard of the event system as it stops touches.
///
/// `Initialize` loads "LoadingCanvas" through its own asset provider and places it in the main
/// canvas's loading container; it must have completed before the hook is attached to a machine
/// (a hook call before that is a programming fault, std::logic_error). `Dispose` destroys the
/// cover; the provider is never disposed here, so the cover's asset stays held for the
/// application's life. Main thread only.
class LoadingStateMachineHook final : public runtime_state_machine::abstractions::IStateMachineHook,
                                      public engine::container::IDisposable {
public:
    static constexpr std::string_view LoadingScreenAssetKey = "LoadingCanvas";

    LoadingStateMachineHook(
        std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
        std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
            mainCanvasInstanceProvider,
        std::shared_ptr<engine::ui::EventSystem> eventSystem);

    /// Fails with the load's failure (an AssetLoadError naming the key), or std::logic_error
    /// when the main canvas is not attached or the asset has no LoadingScreen.
    engine::async::Task<void> Initialize(engine::async::CancellationToken cancellationToken);

    engine::async::Task<void> OnBeforeEnter(
        runtime_state_machine::data::HookEnterPayload payload,
        engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnAfterEnter(
        runtime_state_machine::data::HookEnterPayload payload,
        engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnBeforeExit(
        runtime_state_machine::data::HookExitPayload payload,
        engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnAfterExit(
        runtime_state_machine::data::HookExitPayload payload,
        engine::async::CancellationToken cancellationToken) override;

    void Dispose() override;

    /// The cover, once Initialize has completed (null before, and after Dispose took effect).
    [[nodiscard]] LoadingScreen* Screen() const { return _loadingScreen.Get(); }

private:
    LoadingScreen& RequireScreen() const;

    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        _mainCanvasInstanceProvider;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
    engine::scene::Ref<LoadingScreen> _loadingScreen;
    std::vector<std::unique_ptr<engine::container::IDisposable>> _disposables;
};

}  // namespace quendle::loading_screen
