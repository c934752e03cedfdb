#include "engine/core/store.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

namespace eng {
namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

const char* const kMemoryName = "(in memory)";

StoreError storeError(const std::string& name, const char* failed, const std::string& reason) {
    return StoreError("store \"" + name + "\" cannot be " + failed + ": " + reason);
}

int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= INT_MAX) return INT_MAX;
    if (value <= INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Conversions from a stored value (column 0 of a row) to the type asked for.
// A NULL value is how SQLite keeps a NaN float.
int readInt(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER: return clampToInt(sqlite3_column_int64(row, 0));
        case SQLITE_FLOAT: return truncateToInt(sqlite3_column_double(row, 0));
        default: return 0;
    }
}

float readFloat(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_int64(row, 0));
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(row, 0));
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return 0;
    }
}

std::string readString(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
}

// SQLite takes a file too short for its header as an empty database and
// would write a new one over it; only an empty file may become a store.
bool startsLikeADatabase(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;                                 // SQLite reports why it cannot be opened
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating NUL
    std::array<char, sizeof kHeader> start{};
    in.read(start.data(), start.size());
    if (in.gcount() == 0) return true;
    return static_cast<std::size_t>(in.gcount()) == start.size() &&
           std::memcmp(start.data(), kHeader, start.size()) == 0;
}

std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
    throw StoreError("store cannot be placed: no home directory");
}

}  // namespace

// The connection and its statements, prepared once. Keys and values are only
// ever bound as parameters.
class Store::Database {
public:
    Database(const std::string& name, const char* filename, std::chrono::milliseconds lockWait) : name_(name) {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(filename, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
        if (opened != SQLITE_OK) throw fail("opened", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        sqlite3_extended_result_codes(db_.get(), 1);
        // Another running copy of the game may hold the lock for a moment.
        sqlite3_busy_timeout(db_.get(), static_cast<int>(std::min<std::int64_t>(lockWait.count(), INT_MAX)));

        // Everything up to the write check only reads, so a file that is not
        // a store is refused before anything could be written to it.
        checkIntegrity();
        const bool ours = hasStoreTable();
        if (sqlite3_db_readonly(db_.get(), "main") == 1) throw fail("written", "file is read-only");
        // Each write waits for the disk, so a committed value outlives a crash.
        execute("PRAGMA synchronous = FULL", "opened");
        checkWritable();
        // The value column has no declared type, so each value keeps the type
        // it was written with (a typed column would turn the text "12" into 12).
        if (!ours) execute("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)", "written");

        select_ = prepare("SELECT value FROM entries WHERE key = ?1");
        upsert_ = prepare("REPLACE INTO entries (key, value) VALUES (?1, ?2)");
        remove_ = prepare("DELETE FROM entries WHERE key = ?1");
        removeAll_ = prepare("DELETE FROM entries");
    }

    // Runs the key look-up; `convert` reads the value when there is one.
    template <typename T, typename Convert>
    T read(std::string_view key, T fallback, Convert convert) {
        Use use(*this, select_.get(), key);
        return use.step("read") ? convert(select_.get()) : fallback;
    }

    bool has(std::string_view key) {
        Use use(*this, select_.get(), key);
        return use.step("read");
    }

    // `bindValue(statement)` binds parameter 2 and returns the SQLite result code.
    template <typename BindValue>
    void write(std::string_view key, BindValue bindValue) {
        Use use(*this, upsert_.get(), key);
        use.check(bindValue(upsert_.get()), "written");
        use.step("written");
    }

    void remove(std::string_view key) {
        Use use(*this, remove_.get(), key);
        use.step("written");
    }

    void removeAll() {
        Use use(*this, removeAll_.get());
        use.step("written");
    }

    const std::optional<std::string>& failure() const { return failure_; }

private:
    // One run of a prepared statement; resets it and drops its bindings on
    // every way out so no statement is left holding a read lock.
    class Use {
    public:
        Use(Database& database, sqlite3_stmt* statement) : database_(database), statement_(statement) {}
        Use(Database& database, sqlite3_stmt* statement, std::string_view key) : Use(database, statement) {
            // An empty view may have no data; a null pointer would bind NULL, not "".
            check(
                sqlite3_bind_text64(statement, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8),
                "read");
        }
        ~Use() {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

        // True when a row came back.
        bool step(const char* failed) {
            const int result = sqlite3_step(statement_);
            if (result != SQLITE_ROW && result != SQLITE_DONE) throw database_.fail(failed);
            return result == SQLITE_ROW;
        }

        void check(int result, const char* failed) {
            if (result != SQLITE_OK) throw database_.fail(failed);
        }

    private:
        Database& database_;
        sqlite3_stmt* statement_;
    };

    StoreError fail(const char* failed) {
        std::string reason = sqlite3_errmsg(db_.get());
        // The system's word says why a file could not be used ("No space left on device").
        if (const int system = sqlite3_system_errno(db_.get()); system != 0)
            reason += std::string(" (") + std::strerror(system) + ")";
        return fail(failed, reason);
    }
    StoreError fail(const char* failed, const std::string& reason) {
        StoreError error = storeError(name_, failed, reason);
        if (!failure_) failure_ = error.what();
        return error;
    }

    StatementHandle prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int result = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        StatementHandle statement(raw);
        if (result != SQLITE_OK) throw fail("read");
        return statement;
    }

    void execute(const char* sql, const char* failed) {
        if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw fail(failed);
    }

    // Reads every page and checks the key index against the rows, which is
    // what tells a damaged file from a good one.
    void checkIntegrity() {
        StatementHandle check = prepare("PRAGMA integrity_check(1)");
        Use use(*this, check.get());
        if (!use.step("read")) throw fail("read", "integrity check gave no answer");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string verdict = text ? text : "";
        if (verdict == "ok") return;
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        throw fail("read", "integrity check failed: " + verdict);
    }

    // False for an empty database; throws for one that holds something else,
    // which is some other program's file and not ours to add to.
    bool hasStoreTable() {
        StatementHandle count = prepare(
            "SELECT count(*), count(CASE WHEN type = 'table' AND name = 'entries' THEN 1 END) FROM sqlite_master");
        Use use(*this, count.get());
        use.step("read");
        const bool empty = sqlite3_column_int64(count.get(), 0) == 0;
        const bool ours = sqlite3_column_int64(count.get(), 1) == 1;
        if (!empty && !ours) throw fail("read", "the database holds no store table");
        if (ours) checkColumns();
        return ours;
    }

    // A table of that name laid out otherwise (a typed value, no unique key)
    // would turn values into other types or keep a row per write.
    void checkColumns() {
        StatementHandle info = prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('entries')");
        Use use(*this, info.get());
        std::string columns;
        while (use.step("read")) {
            if (!columns.empty()) columns += ", ";
            for (int i = 0; i < 4; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), i));
                columns += (i ? " " : "") + std::string(text ? text : "");
            }
        }
        // name, declared type, not null, position in the primary key
        if (columns != "key TEXT 1 1, value  0 0")
            throw fail("read", "its entries table is not a store's (name, type, not null, key: " + columns + ")");
    }

    // A committed write of the header's own user version: the journal, the
    // file and the lock are all needed, so a full disk, a read-only folder or
    // another program's lock show up here and not in the middle of a run.
    void checkWritable() {
        StatementHandle version = prepare("PRAGMA user_version");
        std::int64_t current = 0;
        {
            Use use(*this, version.get());
            if (use.step("read")) current = sqlite3_column_int64(version.get(), 0);
        }
        execute("BEGIN IMMEDIATE", "written");
        const std::string set = "PRAGMA user_version = " + std::to_string(current);
        if (sqlite3_exec(db_.get(), set.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            StoreError error = fail("written");
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw error;
        }
    }

    std::string name_;
    std::optional<std::string> failure_;
    // Declared first so that it closes after the statements are finalised.
    DatabaseHandle db_;
    StatementHandle select_;
    StatementHandle upsert_;
    StatementHandle remove_;
    StatementHandle removeAll_;
};

Store::Store(std::unique_ptr<Database> database) : database_(std::move(database)) {}

Store::~Store() = default;

std::unique_ptr<Store> Store::openFile(const std::filesystem::path& path, std::chrono::milliseconds lockWait) {
    const std::string name = path.string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path(), error);
            if (error) throw storeError(name, "created", error.message());
        }
    } else if (error) {
        throw storeError(name, "opened", error.message());
    } else if (status.type() == std::filesystem::file_type::directory) {
        throw storeError(name, "opened", "it is a directory");
    } else if (!startsLikeADatabase(path)) {
        throw storeError(name, "read", "file is not a database");
    }
    return std::unique_ptr<Store>(new Store(std::make_unique<Database>(name, name.c_str(), lockWait)));
}

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store(std::make_unique<Database>(kMemoryName, ":memory:", kLockWait)));
}

const std::optional<std::string>& Store::failure() const { return database_->failure(); }

std::filesystem::path Store::defaultPath() {
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "shooter" / "store.db";
    return homeDirectory() / ".local" / "share" / "shooter" / "store.db";
}

int Store::getInt(std::string_view key, int fallback) const { return database_->read(key, fallback, readInt); }

float Store::getFloat(std::string_view key, float fallback) const { return database_->read(key, fallback, readFloat); }

std::string Store::getString(std::string_view key, std::string_view fallback) const {
    return database_->read(key, std::string(fallback), readString);
}

bool Store::hasKey(std::string_view key) const { return database_->has(key); }

void Store::setInt(std::string_view key, int value) {
    database_->write(key, [value](sqlite3_stmt* statement) { return sqlite3_bind_int64(statement, 2, value); });
}

void Store::setFloat(std::string_view key, float value) {
    // SQLite keeps a NaN as NULL; reading a NULL as a float gives NaN back.
    database_->write(key, [value](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 2, value); });
}

void Store::setString(std::string_view key, std::string_view value) {
    database_->write(key, [value](sqlite3_stmt* statement) {
        return sqlite3_bind_text64(statement, 2, value.data() ? value.data() : "", value.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    });
}

void Store::deleteKey(std::string_view key) { database_->remove(key); }

void Store::deleteAll() { database_->removeAll(); }

}  // namespace eng
