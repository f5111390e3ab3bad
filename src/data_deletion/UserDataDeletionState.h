#pragma once

#include <exception>
#include <memory>

#include "common/data_cleanup/ICleanupHandler.h"
#include "common/generic_popup/IGenericPopupController.h"
#include "common/localization/ILocalizedStringDatabase.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IFactory.h"
#include "engine/events/ScopedSubscription.h"
#include "logger/ILogger.h"
#include "main/root_state/IChangeRootStateNotifier.h"
#include "runtime_state_machine/implementations/StateBase.h"

namespace quendle::data_deletion {

/// The root state that deletes all of the player's data and then starts the game flow again.
/// The entry starts the deletion without waiting for it and completes at once; when the cleanup
/// has run, it asks for `RequestInitializationCompleted`, which the root controller answers as
/// after start-up (the login event, then the next level of the now default progress).
///
/// A failed deletion (for example a data folder the application does not own, or a file that
/// cannot be deleted) is logged with its reason and changes nothing else; the player sees the
/// popup "DeleteDataFailedPopup" with the localised text "DeleteDataFailedDesc" and two ways on:
/// its yes button runs the deletion again, its no button asks for the main menu. A state left
/// (and disposed) while the cleanup runs asks for nothing and shows nothing.
class UserDataDeletionState final : public runtime_state_machine::implementations::StateBase<> {
public:
    static constexpr const char* FailurePopupAssetKey = "DeleteDataFailedPopup";
    static constexpr const char* FailureDescLocalizationKey = "DeleteDataFailedDesc";

    UserDataDeletionState(
        std::shared_ptr<common::data_cleanup::ICleanupHandler> cleanupHandler,
        std::shared_ptr<main::root_state::IChangeRootStateNotifier> changeRootStateNotifier,
        std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
            popupFactory,
        std::shared_ptr<common::localization::ILocalizedStringDatabase> localizedStrings,
        std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override;
    /// Stops a deletion in progress from reporting, and releases the failure popup.
    void Dispose() override;

private:
    engine::async::Task<void> DeleteUserData(engine::async::CancellationToken lifetime);
    engine::async::Task<void> ShowFailure(engine::async::CancellationToken lifetime);
    void StartDeletion();

    std::shared_ptr<common::data_cleanup::ICleanupHandler> _cleanupHandler;
    std::shared_ptr<main::root_state::IChangeRootStateNotifier> _changeRootStateNotifier;
    std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
        _popupFactory;
    std::shared_ptr<common::localization::ILocalizedStringDatabase> _localizedStrings;
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<common::generic_popup::IGenericPopupController> _failurePopup;
    engine::events::ScopedSubscription _retryClick;
    engine::events::ScopedSubscription _mainMenuClick;
    engine::async::CancellationSource _lifetime;
};

}  // namespace quendle::data_deletion
