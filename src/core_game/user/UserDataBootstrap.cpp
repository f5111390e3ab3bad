/*
 * Fills the in-memory progress at start-up: reads the stored text, parses it and hands the result
 * to the provider, falling back to a default record when there is no usable text.
 */
#include "core_game/user/UserDataBootstrap.h"

#include <stdexcept>
#include <utility>

#include "core_game/user/UserConstants.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::core_game::user {

UserDataBootstrap::UserDataBootstrap(std::shared_ptr<IUserDataProvider> userDataProvider,
                                     std::shared_ptr<common::storage::IStorage> storage,
                                     std::shared_ptr<logger::ILogger> logger)
    : _userDataProvider(std::move(userDataProvider)),
      _storage(std::move(storage)),
      _logger(std::move(logger)) {
    if (!_userDataProvider || !_storage || !_logger) {
        throw std::invalid_argument(
            "UserDataBootstrap needs a user data provider, a storage and a logger");
    }
}

engine::async::Task<void> UserDataBootstrap::Initialize(engine::async::CancellationToken) {
    // The record is in place before the completed task is returned, so a caller need not wait for
    // it. A record the provider already holds is replaced.
    _userDataProvider->Initialize(GetOrCreateUserData());
    return engine::async::Task<void>::CompletedTask();
}

UserData UserDataBootstrap::GetOrCreateUserData() {
    const std::string stored = _storage->Read(UserConstants::UserStorageKey);
    // Empty text counts as nothing stored, so it takes the debug path instead of being parsed and
    // reported as damaged.
    if (stored.empty()) {
        _logger->Debug("User Data is empty. Used defaults");
        return UserData{};
    }
    _logger->Trace("User Data is loaded:{0}", stored);
    auto read = utils::field_json::Read<UserData>(stored);
    // The parse result holds either a record or an error; Value is reached only after this test.
    if (!read) {
        _logger->Warning("Stored User Data is not a valid record, used defaults: {0}",
                         read.Error());
        return UserData{};
    }
    return std::move(read).Value();
}

}  // namespace quendle::core_game::user
