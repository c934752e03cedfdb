// The persistent store: integer, float and string values by key, kept in a
// SQLite database file.
//
// - Every write is committed before the call returns, so a process killed
//   right after a write keeps it.
// - An absent key reads as the fallback (0, 0.0 or "" unless given).
// - A key holds one value. Writing a value of another type replaces it.
//   Reading across types: an integer read as a float converts; a float read
//   as an integer truncates toward zero (clamped to the int range, NaN reads
//   as 0); a string read as a number is 0; a number read as a string is "".
//   A float NaN is kept and reads back as NaN.
// - Keys are plain text compared byte for byte; any text is a valid key.
// - A file that cannot be opened or read, that holds a database that is
//   not a store (another program's tables, a table of the store's name laid
//   out otherwise, a damaged page or key index), or that cannot be written
//   (a read-only file or folder, a full disk, a lock held past the wait),
//   throws StoreError naming the path and the reason, and the file is left
//   exactly as it was. A missing or empty file becomes a new store, parent
//   directories included; a file of any other bytes is refused.
// - A read or write that fails later throws StoreError too, and failure()
//   keeps the first such message for the program to end its run on.
//
// One store is used from one thread at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    // How long a read or write waits for another program's lock.
    static constexpr std::chrono::milliseconds kLockWait{5000};

    // Opens (or creates) the store file at `path`; throws StoreError.
    static std::unique_ptr<Store> openFile(const std::filesystem::path& path,
                                           std::chrono::milliseconds lockWait = kLockWait);
    // A store that lives as long as the object; for tests.
    static std::unique_ptr<Store> inMemory();
    // $XDG_DATA_HOME/shooter/store.db, else ~/.local/share/shooter/store.db.
    static std::filesystem::path defaultPath();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // The message of the first read or write that failed after opening.
    const std::optional<std::string>& failure() const;

private:
    class Database;
    explicit Store(std::unique_ptr<Database> database);

    std::unique_ptr<Database> database_;
};

}  // namespace eng
