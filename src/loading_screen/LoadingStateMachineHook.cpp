/*
 * Shows the loading cover across state transitions: the exit side waits for the fade-in, the enter
 * side only starts the fade-out, and the other two hook points have nothing to do. Initialize
 * places the cover and sets the screen reference last, and both fades reach the cover through that
 * reference. Dispose first releases a fade-in that is still being waited for, then disposes of the
 * placed instance.
 */
#include "loading_screen/LoadingStateMachineHook.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::loading_screen {

using engine::async::CancellationToken;
using engine::async::Task;
using runtime_state_machine::data::HookEnterPayload;
using runtime_state_machine::data::HookExitPayload;

LoadingStateMachineHook::LoadingStateMachineHook(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        mainCanvasInstanceProvider,
    std::shared_ptr<engine::ui::EventSystem> eventSystem)
    : _assetProvider(std::move(assetProvider)),
      _mainCanvasInstanceProvider(std::move(mainCanvasInstanceProvider)),
      _eventSystem(std::move(eventSystem)) {
    if (!_assetProvider || !_mainCanvasInstanceProvider || !_eventSystem) {
        throw std::invalid_argument(
            "LoadingStateMachineHook: the asset provider, the main canvas slot and the event "
            "system must be given");
    }
}

Task<void> LoadingStateMachineHook::Initialize(CancellationToken cancellationToken) {
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        std::string(LoadingScreenAssetKey), std::move(cancellationToken));
    if (!layout) {
        throw std::logic_error("LoadingStateMachineHook: \"LoadingCanvas\" is not a screen layout");
    }
    // Looked up after the load has finished, so the canvas may still be attached while the asset
    // is loading.
    main::ui::MainCanvas* mainCanvas = _mainCanvasInstanceProvider->Instance();
    if (mainCanvas == nullptr) {
        throw std::logic_error(
            "LoadingStateMachineHook: the main canvas must be attached before the loading screen "
            "is placed");
    }
    // The new instance is registered for disposal before its component is checked, so Dispose
    // still removes it when the check below throws.
    engine::scene::Node& instance = layout->Instantiate(mainCanvas->LoadingContainer());
    _disposables.push_back(
        std::make_unique<utils::instance_container::SceneObjectDisposable>(instance));
    auto* screen = instance.GetComponent<LoadingScreen>();
    if (screen == nullptr) {
        throw std::logic_error("LoadingStateMachineHook: \"LoadingCanvas\" has no LoadingScreen");
    }
    screen->BlockKeysOf(_eventSystem);
    _loadingScreen = engine::scene::Ref<LoadingScreen>(screen);
}

LoadingScreen& LoadingStateMachineHook::RequireScreen() const {
    LoadingScreen* screen = _loadingScreen.Get();
    if (screen == nullptr) {
        throw std::logic_error(
            "LoadingStateMachineHook: used before Initialize completed or after Dispose");
    }
    return *screen;
}

Task<void> LoadingStateMachineHook::OnBeforeExit(HookExitPayload,
                                                 CancellationToken cancellationToken) {
    // As this is a coroutine, a missing screen fails the returned task. A cancelled or aborted
    // Show fails it too, which keeps the caller from going on to the exit.
    co_await RequireScreen().Show(std::move(cancellationToken));
}

Task<void> LoadingStateMachineHook::OnAfterExit(HookExitPayload, CancellationToken) {
    return Task<void>::CompletedTask();
}

Task<void> LoadingStateMachineHook::OnBeforeEnter(HookEnterPayload, CancellationToken) {
    return Task<void>::CompletedTask();
}

Task<void> LoadingStateMachineHook::OnAfterEnter(HookEnterPayload,
                                                 CancellationToken cancellationToken) {
    // This is a plain function, not a coroutine, so an exception from RequireScreen would leave it
    // directly; the catch turns it into a failed task, as in OnBeforeExit. A failure later in the
    // fade-out does not reach the returned task.
    try {
        engine::async::Forget(RequireScreen().Hide(std::move(cancellationToken)),
                              "LoadingStateMachineHook fade-out");
    } catch (...) {
        return Task<void>::FromException(std::current_exception());
    }
    return Task<void>::CompletedTask();
}

void LoadingStateMachineHook::Dispose() {
    // The cover itself goes at the end of the frame; a transition waiting for it must not wait
    // that long and then go on.
    if (LoadingScreen* screen = _loadingScreen.Get()) {
        // Abort completes the pending cover-up with false, and the waiting Show then throws
        // OperationCanceledException.
        screen->Abort();
    }
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) {
        (*it)->Dispose();
    }
}

}  // namespace quendle::loading_screen
