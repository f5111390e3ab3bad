/*
 * Keeps accounts and their devices in SQLite through small wrappers that turn result codes into
 * exceptions and release statements and transactions on scope exit. A login runs as one
 * transaction: look up the device, insert or update its rows, read the account back, then commit.
 * An exception before the commit undoes the writes. Login and CountAccounts hold the mutex while
 * they use the single connection, which the constructor opens and the destructor closes.
 */
#include "dev_backend/AccountStore.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace quendle::dev_backend {

namespace {

// Runs at each opening, so IF NOT EXISTS leaves tables that are already there as they are; a
// column added here does not reach an existing file. UNIQUE on account_id keeps an account from
// belonging to two devices.
constexpr std::string_view Schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    levels_complete INTEGER NOT NULL DEFAULT 0,
    rare_levels_complete INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS devices (
    device_id TEXT PRIMARY KEY NOT NULL,
    account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id),
    application_id TEXT NOT NULL,
    appsflyer_id TEXT NOT NULL,
    platform TEXT NOT NULL,
    version TEXT NOT NULL,
    language TEXT NOT NULL,
    install_date INTEGER NOT NULL,
    campaign TEXT NOT NULL,
    traffic_type TEXT NOT NULL,
    first_login_at TEXT NOT NULL,
    last_login_at TEXT NOT NULL
);
)sql";

// UTC in a fixed width, so the stored texts sort in time order. The sample literal sizes the
// buffer: 20 characters and the terminator.
std::string NowIso8601() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[sizeof "2000-01-01T00:00:00Z"];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// One prepared statement; parameters are bound by position, never spliced into the SQL.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement,
                               nullptr) != SQLITE_OK) {
            Fail(db, "Cannot prepare a statement");
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
        // this call.
        Check(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        Check(sqlite3_bind_int64(_statement, index, number));
        return *this;
    }

    // True while a row is available.
    bool Step() {
        const int result = sqlite3_step(_statement);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            Fail(_db, "A statement failed");
        }
        return false;
    }

    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }
    std::string Text(int column) const {
        // Read before sqlite3_column_bytes, as fetching the text may convert the value and change
        // its length. SQL NULL becomes an empty string.
        const auto* text = sqlite3_column_text(_statement, column);
        return text == nullptr
                   ? std::string()
                   : std::string(
                         reinterpret_cast<const char*>(text),
                         static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
    }

private:
    void Check(int result) const {
        if (result != SQLITE_OK) {
            Fail(_db, "Cannot bind a parameter");
        }
    }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

void Execute(sqlite3* db, std::string_view sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite: " + message);
    }
}

// Rolls back unless committed, so a failure midway leaves nothing half written.
class Transaction {
public:
    // IMMEDIATE takes the write lock up front, so no other writer can get in between Login's
    // lookup and its later writes.
    explicit Transaction(sqlite3* db) : _db(db) { Execute(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!_committed) {
            // The result is ignored since a destructor must not throw, and SQLite may already have
            // rolled back by itself.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        Execute(_db, "COMMIT");
        // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
        _committed = true;
    }

private:
    sqlite3* _db;
    bool _committed = false;
};

// Rejects ids an int cannot hold instead of cutting them: 2147483647 passes, 2147483648 throws. In
// Login this happens before the commit, so the writes of that login are undone.
int ToUserId(std::int64_t id) {
    if (id <= 0 || id > std::numeric_limits<int>::max()) {
        throw std::runtime_error("Account id out of the range of a user id");
    }
    return static_cast<int>(id);
}

}  // namespace

AccountStore::AccountStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; it is null only when memory ran out.
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("Cannot open the database " + file.string() + ": " + message);
    }
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    try {
        // Waits up to 5 seconds for a lock held by another connection before a statement fails.
        sqlite3_busy_timeout(_db, 5000);
        // SQLite sets foreign key enforcement per connection, so the REFERENCES clause in the
        // schema depends on this line.
        Execute(_db, "PRAGMA foreign_keys = ON");
        Execute(_db, Schema);
    } catch (...) {
        sqlite3_close(_db);
        throw;
    }
}

AccountStore::~AccountStore() {
    sqlite3_close(_db);
}

modules::user_service::UserInfo AccountStore::Login(
    const modules::login_service::LoginRequestData& login) {
    const std::lock_guard lock(_mutex);
    const std::string now = NowIso8601();
    // Declared after the lock, so a rollback on the way out happens while the mutex is still held.
    Transaction transaction(_db);

    std::int64_t accountId = 0;
    {
        Statement find(_db, "SELECT account_id FROM devices WHERE device_id = ?1");
        find.Bind(1, login.device_id);
        if (find.Step()) {
            accountId = find.Int(0);
        }
    }
    // 0 can mean "not found" because AUTOINCREMENT ids start at 1.
    if (accountId == 0) {
        Statement(_db, "INSERT INTO accounts (created_at, updated_at) VALUES (?1, ?1)")
            .Bind(1, now)
            .Step();
        // Read before the devices insert, which sets a rowid of its own.
        accountId = sqlite3_last_insert_rowid(_db);
        Statement(_db,
                  "INSERT INTO devices (device_id, account_id, application_id, appsflyer_id, "
                  "platform, version, language, install_date, campaign, traffic_type, "
                  "first_login_at, last_login_at) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)")
            .Bind(1, login.device_id)
            .Bind(2, accountId)
            .Bind(3, login.application_id)
            .Bind(4, login.appsflyer_id)
            .Bind(5, login.platform)
            .Bind(6, login.version)
            .Bind(7, login.language)
            .Bind(8, login.install_date)
            .Bind(9, login.campaign)
            .Bind(10, login.traffic_type)
            .Bind(11, now)
            .Step();
    } else {
        // install_date and first_login_at are left out, so they keep the values of the first
        // login.
        Statement(_db,
                  "UPDATE devices SET application_id = ?2, appsflyer_id = ?3, platform = ?4, "
                  "version = ?5, language = ?6, campaign = ?7, traffic_type = ?8, "
                  "last_login_at = ?9 WHERE device_id = ?1")
            .Bind(1, login.device_id)
            .Bind(2, login.application_id)
            .Bind(3, login.appsflyer_id)
            .Bind(4, login.platform)
            .Bind(5, login.version)
            .Bind(6, login.language)
            .Bind(7, login.campaign)
            .Bind(8, login.traffic_type)
            .Bind(9, now)
            .Step();
        Statement(_db, "UPDATE accounts SET updated_at = ?2 WHERE id = ?1")
            .Bind(1, accountId)
            .Bind(2, now)
            .Step();
    }

    modules::user_service::UserInfo account;
    {
        // Read back rather than assembled from the request, since the level counts exist only in
        // the table. The join gives one row because account_id is unique in devices.
        Statement read(_db,
                       "SELECT a.id, d.platform, d.version, a.levels_complete, "
                       "a.rare_levels_complete, a.updated_at "
                       "FROM accounts a JOIN devices d ON d.account_id = a.id WHERE a.id = ?1");
        read.Bind(1, accountId);
        if (!read.Step()) {
            throw std::runtime_error("The account just written cannot be read back");
        }
        account.userId = ToUserId(read.Int(0));
        account.platform = read.Text(1);
        account.version = read.Text(2);
        account.levelsComplete = static_cast<int>(read.Int(3));
        account.rareLevelsComplete = static_cast<int>(read.Int(4));
        account.updatedAt = read.Text(5);
    }
    transaction.Commit();
    return account;
}

int AccountStore::CountAccounts() {
    const std::lock_guard lock(_mutex);
    Statement count(_db, "SELECT COUNT(*) FROM accounts");
    // COUNT without GROUP BY yields one row even for an empty table, so the result of Step needs
    // no check.
    count.Step();
    return static_cast<int>(count.Int(0));
}

}  // namespace quendle::dev_backend
