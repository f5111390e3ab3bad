/*
 * Loads a popup layout by key, places it under a parent node and runs its show, answer and hide
 * cycle. Initialize must have completed before SetDescription, Show or Hide, which otherwise fail
 * with std::logic_error. Show connects the three buttons, a tap starts Hide, and Hide disconnects
 * them again before fading out. What Initialize acquires goes on a list that Dispose works off
 * from the back.
 */
#include "common/generic_popup/GenericPopupController.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "utils/instance_container/Disposable.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::common::generic_popup {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Task;

GenericPopupController::GenericPopupController(
    std::shared_ptr<asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<IPopupContainer> popupContainer)
    : _assetProvider(std::move(assetProvider)), _popupContainer(std::move(popupContainer)) {
    if (!_assetProvider || !_popupContainer) {
        throw std::invalid_argument("GenericPopupController: every dependency must be given");
    }
}

Task<void> GenericPopupController::Initialize(std::string assetKey,
                                              CancellationToken cancellationToken) {
    engine::scene::Node* container = _popupContainer->PopupContainer();
    // A missing container fails here, before anything is loaded or put on the dispose list.
    if (container == nullptr) {
        throw std::logic_error("GenericPopupController: the main canvas is not attached");
    }
    co_await Initialize(std::move(assetKey), *container, std::move(cancellationToken));
}

Task<void> GenericPopupController::Initialize(std::string assetKey, engine::scene::Node& parent,
                                              CancellationToken cancellationToken) {
    // Listed before the load, so that Dispose reaches the provider even when loading fails or the
    // layout is refused.
    _disposables.push_back(_assetProvider);
    CancellationSource disposeTokenSource = _disposeTokenSource;
    _disposables.push_back(std::make_shared<utils::instance_container::Disposable>(
        [disposeTokenSource]() mutable { disposeTokenSource.Dispose(); }));

    CancellationSource linked =
        CancellationSource::CreateLinked(cancellationToken, _disposeTokenSource.Token());
    // The parent may be destroyed during the await, which a plain reference could not show; the
    // Ref can be tested afterwards.
    engine::scene::Ref<engine::scene::Node> parentRef(parent);
    const auto layout =
        co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(assetKey, linked.Token());
    linked.Dispose();
    // The provider answers null when it already holds this key as another type.
    if (!layout) {
        throw std::logic_error("GenericPopupController: \"" + assetKey +
                               "\" is not a screen layout");
    }
    if (!parentRef) {
        throw std::logic_error("GenericPopupController: the parent of \"" + assetKey +
                               "\" was destroyed while it loaded");
    }
    engine::scene::Node& instance = layout->Instantiate(*parentRef);
    // Listed before the component check, so Dispose also reaches an instance without a
    // GenericPopup. The list now runs provider, token source, instance, and Dispose takes it in
    // reverse.
    _disposables.push_back(
        std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
    auto* popup = instance.GetComponent<GenericPopup>();
    if (popup == nullptr) {
        throw std::logic_error("GenericPopupController: \"" + assetKey + "\" has no GenericPopup");
    }
    _genericPopup = engine::scene::Ref<GenericPopup>(popup);
    popup->ForceHide();
}

// The operation only shapes the message: "Hide" gives "GenericPopupController::Hide: no popup is
// loaded".
GenericPopup& GenericPopupController::LoadedPopup(const char* operation) const {
    GenericPopup* popup = _genericPopup.Get();
    if (popup == nullptr) {
        throw std::logic_error(std::string("GenericPopupController::") + operation +
                               ": no popup is loaded");
    }
    return *popup;
}

void GenericPopupController::SetDescription(std::string descriptionText) {
    LoadedPopup("SetDescription").SetDescriptionText(std::move(descriptionText));
}

Task<void> GenericPopupController::Show(CancellationToken cancellationToken) {
    GenericPopup& popup = LoadedPopup("Show");
    CancellationSource linked =
        CancellationSource::CreateLinked(cancellationToken, _disposeTokenSource.Token());
    // A show while the buttons are still connected (a second show) keeps one connection each.
    UnsubscribePopup();
    SubscribePopup(popup);
    co_await popup.Show(linked.Token());
    linked.Dispose();
}

Task<void> GenericPopupController::Hide(CancellationToken cancellationToken) {
    CancellationSource linked =
        CancellationSource::CreateLinked(cancellationToken, _disposeTokenSource.Token());
    // Cancelling the linked token raises _closed from here; a fade that runs to its end raises it
    // in the last line instead.
    const auto onCancelled = [this] { _closed.Raise(); };
    const engine::async::CancellationRegistration cancelled = linked.Token().Register(onCancelled);
    // Taps are disconnected before the fade, so the buttons cannot start a second hide while the
    // popup is still visible.
    UnsubscribePopup();
    GenericPopup& popup = LoadedPopup("Hide");
    co_await popup.Hide(linked.Token());
    linked.Dispose();
    _closed.Raise();
}

// Overwrites the stored handles, so UnsubscribePopup has to run first, or older connections could
// no longer be removed.
void GenericPopupController::SubscribePopup(GenericPopup& popup) {
    _closeSubscription = popup.CloseButtonClick.Subscribe([this] { OnCloseButtonClick(); });
    _yesSubscription = popup.YesButtonClick.Subscribe([this] { OnYesButtonClick(); });
    _noSubscription = popup.NoButtonClick.Subscribe([this] { OnNoButtonClick(); });
}

void GenericPopupController::UnsubscribePopup() {
    if (GenericPopup* popup = _genericPopup.Get()) {
        popup->CloseButtonClick.Unsubscribe(_closeSubscription);
        popup->YesButtonClick.Unsubscribe(_yesSubscription);
        popup->NoButtonClick.Unsubscribe(_noSubscription);
    }
    _closeSubscription = {};
    _yesSubscription = {};
    _noSubscription = {};
}

// The hide is started but not awaited, so listeners get the answer while the popup may still be
// fading; _closed is the signal that it has gone.
void GenericPopupController::OnYesButtonClick() {
    engine::async::Forget(Hide(CancellationToken::None()), "GenericPopupController::Hide");
    _yesButtonClick.Raise();
}

void GenericPopupController::OnNoButtonClick() {
    engine::async::Forget(Hide(CancellationToken::None()), "GenericPopupController::Hide");
    _noButtonClick.Raise();
}

// Closing raises no answer event; listeners learn of it only through _closed.
void GenericPopupController::OnCloseButtonClick() {
    engine::async::Forget(Hide(CancellationToken::None()), "GenericPopupController::Hide");
}

void GenericPopupController::Dispose() {
    // Comes first because the loop below starts with the popup's instance, the entry listed last.
    UnsubscribePopup();
    while (!_disposables.empty()) {
        // The entry leaves the list before it is disposed, so a repeated Dispose does not meet it
        // again.
        std::shared_ptr<engine::container::IDisposable> last = std::move(_disposables.back());
        _disposables.pop_back();
        last->Dispose();
    }
}

}  // namespace quendle::common::generic_popup
