#pragma once

#include <memory>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/storage/IStorage.h"
#include "core_game/user/IUserDataProvider.h"
#include "core_game/user/UserData.h"
#include "logger/ILogger.h"

namespace quendle::core_game::user {

/// Start-up step that reads the stored progress into `IUserDataProvider`.
///
/// No stored text gives a default record. A stored text that is not a valid progress record
/// (not JSON, not an object, a member of the wrong type) is logged as a warning with the reason
/// and also gives a default record, so a damaged value never stops the game from starting; the
/// stored text is left as it is until the next `Save`. `Initialize` completes at once.
class UserDataBootstrap final : public bootstrap::abstractions::IBootstrapInitialize {
public:
    UserDataBootstrap(std::shared_ptr<IUserDataProvider> userDataProvider,
                      std::shared_ptr<common::storage::IStorage> storage,
                      std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    UserData GetOrCreateUserData();

    std::shared_ptr<IUserDataProvider> _userDataProvider;
    std::shared_ptr<common::storage::IStorage> _storage;
    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::core_game::user
