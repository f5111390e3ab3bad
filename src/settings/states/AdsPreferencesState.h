#pragma once

#include <memory>

#include "common/advertising_identifier/IAdsIdentifierProvider.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/ScopedSubscription.h"
#include "runtime_state_machine/implementations/StateBase.h"
#include "settings/screens/AdsPreferencesScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings::states {

/// The settings machine's state of the ads-preferences page. Entering connects the page's
/// close (-> `RequestClose`) and back (-> `RequestPrivacySettingsScreen`), fades the page in,
/// then sets the instruction text and shows whether personalised ads are enabled, as the
/// advertising-identifier provider says at that moment. The texts are also set before the fade,
/// so the page fades in complete. Leaving disconnects the two and starts the fade-out.
class AdsPreferencesState final : public runtime_state_machine::implementations::StateBase<> {
public:
    using ScreenContainer = utils::instance_container::IInstanceContainer<
        utils::instance_container::ScreenWrapper<screens::AdsPreferencesScreen>>;

    AdsPreferencesState(std::shared_ptr<ScreenContainer> screenInstance,
                        std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
                        std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider>
                            adsIdentifierProvider);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    void Dispose() override;

private:
    utils::instance_container::ScreenWrapper<screens::AdsPreferencesScreen> Page() const;
    void ShowTexts(screens::AdsPreferencesScreen& screen);
    void Disconnect();

    std::shared_ptr<ScreenContainer> _screenInstance;
    std::shared_ptr<ISettingsChangeNotifier> _settingsChangeNotifier;
    std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider> _adsIdentifierProvider;
    engine::events::ScopedSubscription _closeClick;
    engine::events::ScopedSubscription _backClick;
};

}  // namespace quendle::settings::states
