#pragma once

#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/ScopedSubscription.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/screens/PrivacySettingsScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/states/DeleteDataPopupWrapper.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings::states {

/// The settings machine's state of the privacy page. Entering connects the page's close
/// (-> `RequestClose`) and back (-> `RequestAboutScreen`), delete data (shows the delete-my-data
/// popup), ads preferences (-> `RequestAdsPreferencesScreen`) and the popup's yes button
/// (-> `RequestDeletion`), then fades the page in. Leaving (and disposing) disconnects all of
/// them, the popup's yes too, so a yes after the page was left requests nothing; leaving also
/// starts the fade-out.
class PrivacySettingsState final : public runtime_state_machine::implementations::StateBase<> {
public:
    using ScreenContainer = utils::instance_container::IInstanceContainer<
        utils::instance_container::ScreenWrapper<screens::PrivacySettingsScreen>>;
    using PopupContainer = utils::instance_container::IInstanceContainer<DeleteDataPopupWrapper>;

    PrivacySettingsState(std::shared_ptr<ScreenContainer> screenInstance,
                         std::shared_ptr<PopupContainer> deletePopupWrapperInstanceContainer,
                         std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override;

private:
    utils::instance_container::ScreenWrapper<screens::PrivacySettingsScreen> Page() const;
    common::generic_popup::IGenericPopupController& DeletePopup() const;
    void Disconnect();
    void OnDeleteDataButtonClick();

    std::shared_ptr<ScreenContainer> _screenInstance;
    std::shared_ptr<PopupContainer> _deletePopupWrapperInstanceContainer;
    std::shared_ptr<ISettingsChangeNotifier> _settingsChangeNotifier;
    engine::events::ScopedSubscription _closeClick;
    engine::events::ScopedSubscription _backClick;
    engine::events::ScopedSubscription _deleteDataClick;
    engine::events::ScopedSubscription _adsPreferencesClick;
    engine::events::ScopedSubscription _popupYesClick;
};

}  // namespace quendle::settings::states
