#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "modules/login_service/LoginRequestData.h"
#include "modules/user_service/UserInfo.h"

namespace quendle::dev_backend {

/// Devices and their accounts in an SQLite file: one account per device, created at the
/// device's first login. Every statement is prepared with bound parameters; no SQL text is ever
/// built from request data. Thread-safe (one connection behind a mutex).
class AccountStore {
public:
    /// Opens or creates the file and its tables. Throws std::runtime_error when the file cannot
    /// be opened or is not an SQLite database.
    explicit AccountStore(const std::filesystem::path& file);
    ~AccountStore();

    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    /// The account of the login's device, created if the device is new; records the device's
    /// current details and the time of the login. `splitId` of the result is left 0 for the
    /// caller. Throws std::runtime_error on a database failure (nothing is half written).
    modules::user_service::UserInfo Login(const modules::login_service::LoginRequestData& login);

    /// The number of accounts stored.
    int CountAccounts();

private:
    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace quendle::dev_backend
