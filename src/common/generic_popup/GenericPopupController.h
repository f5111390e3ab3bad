/*
 * Runs one question popup from load to disposal and turns taps on its buttons into the
 * controller's own events. `Initialize` has to succeed before `SetDescription` or `Show`; each
 * showing then keeps its button subscriptions until the first tap, which leads into the private
 * `Hide`. The popup reference is the state these steps share, and `Dispose` ends them by
 * destroying the popup before the provider is released.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/asset_provider/IAssetProvider.h"
#include "common/generic_popup/GenericPopup.h"
#include "common/generic_popup/IGenericPopupController.h"
#include "common/generic_popup/IPopupContainer.h"
#include "engine/async/CancellationSource.h"
#include "engine/events/EventSubscription.h"
#include "engine/scene/Ref.h"

namespace quendle::common::generic_popup {

/// `IGenericPopupController` over a `GenericPopup` screen asset loaded through its own asset
/// provider. `Dispose` destroys the popup, then releases the provider (its assets a frame
/// later); a controller disposed without `Initialize` releases nothing.
class GenericPopupController final : public IGenericPopupController {
public:
    GenericPopupController(std::shared_ptr<asset_provider::IAssetProvider> assetProvider,
                           std::shared_ptr<IPopupContainer> popupContainer);

    // The event is a member of the controller, so it can be subscribed before `Initialize`, and
    // the reference is dangling once the controller is destroyed.
    engine::events::Event<>& YesButtonClick() override { return _yesButtonClick; }
    engine::events::Event<>& NoButtonClick() override { return _noButtonClick; }
    engine::events::Event<>& Closed() override { return _closed; }

    engine::async::Task<void> Initialize(
        std::string assetKey, engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> Initialize(
        std::string assetKey, engine::scene::Node& parent,
        engine::async::CancellationToken cancellationToken) override;
    void SetDescription(std::string descriptionText) override;
    engine::async::Task<void> Show(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override;

    /// The loaded popup, or null before `Initialize` and after `Dispose`.
    [[nodiscard]] GenericPopup* Popup() const { return _genericPopup.Get(); }

private:
    // Not in the interface: an owner cannot ask for a fade-out, only a button tap starts one.
    engine::async::Task<void> Hide(engine::async::CancellationToken cancellationToken);
    GenericPopup& LoadedPopup(const char* operation) const;
    void SubscribePopup(GenericPopup& popup);
    void UnsubscribePopup();
    void OnYesButtonClick();
    void OnNoButtonClick();
    void OnCloseButtonClick();

    // Members are destroyed in reverse order of declaration: the events first, then the
    // subscriptions, then the popup reference, and the asset provider after them all.
    std::shared_ptr<asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<IPopupContainer> _popupContainer;
    std::vector<std::shared_ptr<engine::container::IDisposable>> _disposables;
    engine::async::CancellationSource _disposeTokenSource;
    engine::scene::Ref<GenericPopup> _genericPopup;

    engine::events::EventSubscription _closeSubscription;
    engine::events::EventSubscription _yesSubscription;
    engine::events::EventSubscription _noSubscription;

    engine::events::Event<> _yesButtonClick;
    engine::events::Event<> _noButtonClick;
    engine::events::Event<> _closed;
};

}  // namespace quendle::common::generic_popup
