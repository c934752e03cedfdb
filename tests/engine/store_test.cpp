/*
 * Drives the key-value store through its public calls, on real files and in memory. The file tests
 * write through one handle, then look at the outcome through a second handle, the raw bytes or a
 * direct SQLite connection. Where an open must be refused, the file's bytes and the names in its
 * directory are compared with what was there before, so a silent repair or a leftover side file
 * fails the test too. The in-memory tests cover what does not depend on a file: fallbacks, reading
 * a value as another type, and keys full of special characters.
 */
#include "engine/core/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <set>

#include <unistd.h>

#include "engine/file_limit.h"
#include "test_folder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::NanSensitiveFloatEq;
using testing::StartsWith;

// Binary mode keeps each byte as stored, which the before-and-after comparisons rely on. A file
// that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the next open sees all the bytes.
void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Looks at one level only. The set makes the result independent of the order in which the
// directory is walked, so it can be compared with a literal.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Each test gets its own empty directory.
class StoreFileTest : public testing::Test {
protected:
    void SetUp() override { dir_ = test_folder::folder(); }

    fs::path dir_;
};

TEST_F(StoreFileTest, ValuesSurviveReopening) {
    const fs::path path = dir_ / "store.db";
    {
        // The inner scope closes this store before the next one opens, so the values below must
        // come from the file.
        auto store = Store::openFile(path);
        store->setInt("coins", -1234567);
        store->setFloat("volume", 0.6f);
        // The length is given because the text holds a zero byte: 1 + 2 + 2 bytes for
        // "z\xc3\xa9ro", one for the zero, three for "nul", nine in all. Built from the bare
        // literal, the string would end at the zero.
        store->setString("name", std::string("z\xc3\xa9ro\0nul", 9));
        store->setInt("gone", 1);
        store->deleteKey("gone");
    }
    auto store = Store::openFile(path);
    EXPECT_EQ(store->getInt("coins"), -1234567);
    // Exact comparison on purpose: 0.6f has no exact binary form, so a store that rounded it on
    // the way to the file would show here.
    EXPECT_EQ(store->getFloat("volume"), 0.6f);
    EXPECT_EQ(store->getString("name"), std::string("z\xc3\xa9ro\0nul", 9));
    EXPECT_FALSE(store->hasKey("gone"));
}

TEST_F(StoreFileTest, MissingFileIsCreatedWithItsDirectories) {
    const fs::path path = dir_ / "a" / "b" / "store.db";
    // The handle is a temporary that is gone at the end of the statement, so the next line reads a
    // closed file.
    Store::openFile(path)->setInt("level", 3);
    EXPECT_EQ(Store::openFile(path)->getInt("level"), 3);
}

TEST_F(StoreFileTest, WritesAreKeptWhenTheProcessIsKilled) {
    const fs::path path = dir_ / "store.db";
    // The block runs in a child process. SIGKILL cannot be caught, so no destructor gets to flush
    // anything: each set call must have put its value in the file by the time it returned.
    EXPECT_EXIT(
        {
            auto store = Store::openFile(path);
            store->setInt("level", 7);
            store->setString("weapon", "rifle");
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    auto store = Store::openFile(path);
    EXPECT_EQ(store->getInt("level"), 7);
    EXPECT_EQ(store->getString("weapon"), "rifle");
}

// A store file with enough rows to span several pages, one of them then damaged.
std::string damagedStoreBytes(const fs::path& scratch) {
    {
        auto store = Store::openFile(scratch);
        // 200 values of 100 characters are 20,000 bytes, more than four pages of 4096.
        for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = readBytes(scratch);
    // The scratch file sits beside the store under test, whose directory must later hold that
    // store alone.
    fs::remove(scratch);
    // Overwrites bytes 4104 to 4167, in the second page. The length stays the same, so the damage
    // shows only in the page's content, not in the file size or the header at the start of the
    // file.
    bytes.replace(4096 + 8, 64, std::string(64, '\x7f'));
    return bytes;
}

// A database made by `sql`, read back as bytes.
std::string databaseBytes(const fs::path& scratch, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readBytes(scratch);
    fs::remove(scratch);
    return bytes;
}

// The first column of the first row as text, or an empty string when the query gives no row. The
// text belongs to the statement, so it is copied before the statement is finalized.
std::string answerOf(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string answer;
    if (sqlite3_step(statement) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

// A store whose key index names a key twice and misses another, with every
// page still well formed: only the full integrity check sees it.
std::string damagedIndexBytes(const fs::path& scratch) {
    {
        auto store = Store::openFile(scratch);
        // Two-digit numbers make every key five characters long, so one can later be written over
        // another without moving a byte.
        for (int i = 10; i < 30; ++i) store->setInt("key" + std::to_string(i), i);
    }
    // SQLite names the index behind a table's primary key this way. Its root page number arrives
    // as text.
    const int indexPage =
        std::stoi(answerOf(scratch, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_entries_1'"));
    std::string bytes = readBytes(scratch);
    // SQLite counts pages from 1, so page 3 would start at (3 - 1) * 4096 = 8192.
    const std::size_t page = static_cast<std::size_t>(indexPage - 1) * 4096;
    // Searching from the index page on leaves the table's own copy of the key alone. A key that is
    // not found gives npos, which fails the range check below as well.
    const std::size_t at = bytes.find("key17", page);
    EXPECT_LT(at, page + 4096);
    // The index now reads key16, key16, key18: still in order, but with key17 missing, while the
    // table keeps both rows.
    bytes.replace(at, 5, "key16");
    writeBytes(scratch, bytes);
    EXPECT_EQ(answerOf(scratch, "PRAGMA quick_check"), "ok") << "the damage hides from the quick check";
    fs::remove(scratch);
    return bytes;
}

std::string randomBytes() {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

TEST_F(StoreFileTest, UnreadableFileIsReportedAndLeftUntouched) {
    struct Case {
        const char* name;
        // Makes the bytes of the bad file. It may build a real database at `scratch`, but has to
        // remove it again before returning.
        std::function<std::string(const fs::path& scratch)> contents;
        const char* reason;
    };
    const Case cases[] = {
        {"text", [](const fs::path&) { return std::string("coins=12\nlevel=3\n"); }, "file is not a database"},
        {"random", [](const fs::path&) { return randomBytes(); }, "file is not a database"},
        {"newline", [](const fs::path&) { return std::string("\n"); }, "file is not a database"},
        {"damaged", damagedStoreBytes, "integrity check failed"},
        {"damaged index", damagedIndexBytes, "integrity check failed"},
        {"foreign",
         [](const fs::path& scratch) {
             return databaseBytes(
                 scratch, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         },
         "the database holds no store table"},
        {"typed values",
         [](const fs::path& scratch) {
             // The reason spells out each column, so `key TEXT 1 1` is a not-null key and `value
             // INTEGER 0 0` a plain column. The declared type matters: SQLite would turn the text
             // "12" into a number in an INTEGER column.
             return databaseBytes(scratch,
                                  "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER);"
                                  "INSERT INTO entries VALUES ('coins', 12);");
         },
         "its entries table is not a store's (name, type, not null, key: key TEXT 1 1, value INTEGER 0 0)"},
        {"no unique key",
         [](const fs::path& scratch) { return databaseBytes(scratch, "CREATE TABLE entries (key TEXT, value);"); },
         "its entries table is not a store's"},
        {"other columns",
         [](const fs::path& scratch) {
             // Both expected columns are there, but a third one is enough for a refusal.
             return databaseBytes(scratch, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value, since);");
         },
         "its entries table is not a store's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so the listing at the end sees the files of this case alone.
        const fs::path caseDir = dir_ / c.name;
        fs::create_directories(caseDir);
        const fs::path path = caseDir / "store.db";
        const std::string bytes = c.contents(caseDir / "scratch.db");
        writeBytes(path, bytes);

        // Stays empty if nothing is thrown, which keeps "opened without complaint" apart from an
        // error with an empty text.
        std::optional<std::string> message;
        try {
            Store::openFile(path);
        } catch (const StoreError& error) {
            message = error.what();
        }
        ASSERT_TRUE(message);
        EXPECT_THAT(*message, StartsWith("store \"" + path.string() + "\" cannot be read: "));
        EXPECT_THAT(*message, HasSubstr(c.reason));
        // The failed open must neither rewrite the file nor leave a journal or copy next to it.
        EXPECT_EQ(readBytes(path), bytes);
        EXPECT_EQ(filesIn(caseDir), std::set<std::string>{"store.db"});
    }
}

TEST_F(StoreFileTest, DirectoryIsReported) {
    try {
        Store::openFile(dir_);
        FAIL() << "a directory opened as a store";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), StartsWith("store \"" + dir_.string() + "\" cannot be opened: "));
    }
}

TEST_F(StoreFileTest, AStoreThatCannotBeWrittenIsRefusedAtOpenAndLeftAsItWas) {
    const fs::path path = dir_ / "store.db";
    Store::openFile(path)->setInt("coins", 12);
    const std::string bytes = readBytes(path);
    // The returned text is matched as a pattern, hence the escaped parentheses. "opened" can never
    // match, so an open that succeeds fails the test.
    EXPECT_SAYS_WITH_FILES_LIMITED_TO(
        0,
        [&] {
            try {
                Store::openFile(path);
            } catch (const StoreError& error) {
                return std::string(error.what());
            }
            return std::string("opened");
        },
        "store \"" + path.string() + "\" cannot be written: .*\\(File too large\\)");
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(filesIn(dir_), std::set<std::string>{"store.db"});
}

TEST_F(StoreFileTest, AWriteThatFailsLaterThrowsAndIsKeptAsTheFailure) {
    const fs::path path = dir_ / "store.db";
    EXPECT_SAYS_WITH_FILES_LIMITED_TO(
        1 << 20,
        [&] {
            auto store = Store::openFile(path);
            store->setInt("coins", 12);
            testing_files::limitFileSize(0);
            EXPECT_THROW(store->setInt("coins", 13), StoreError);
            // A store that has failed once must go on throwing, not drop later writes in silence.
            EXPECT_THROW(store->setInt("level", 2), StoreError);
            return store->failure().value_or("no failure");
        },
        "^store \"" + path.string() + "\" cannot be written: .*\\(File too large\\)$");
    // The refused 13 left no trace: the last value that was written whole is still there.
    EXPECT_EQ(Store::openFile(path)->getInt("coins"), 12);
}

TEST_F(StoreFileTest, ALockHeldPastTheWaitIsAFailureNamingIt) {
    const fs::path path = dir_ / "store.db";
    // A wait of 20 ms keeps the test short, since the lock below outlasts any wait.
    auto store = Store::openFile(path, std::chrono::milliseconds(20));
    EXPECT_FALSE(store->failure());
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    // A second connection takes the lock. Without it the checks below would mean nothing, so a
    // failure here ends the test.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_THROW(store->setInt("coins", 1), StoreError);
    ASSERT_TRUE(store->failure());
    EXPECT_EQ(*store->failure(), "store \"" + path.string() + "\" cannot be written: database is locked");
    try {
        Store::openFile(path, std::chrono::milliseconds(20));
        // Records the failure without returning, so the lock is still released and the connection
        // closed below.
        ADD_FAILURE() << "opened while locked";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("database is locked"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same handle works again once the lock is gone: a failed write does not shut the store
    // for good.
    store->setInt("coins", 2);
    EXPECT_EQ(store->getInt("coins"), 2);
}

TEST(StoreDefaultPath, FollowsTheDataDirectoryOfTheUser) {
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* expected;
    };
    // The absolute path is used as it is. Unset, empty and relative values all lead to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data", "/data/shooter/store.db"},
        {nullptr, "/home/player/.local/share/shooter/store.db"},
        {"", "/home/player/.local/share/shooter/store.db"},
        {"relative/dir", "/home/player/.local/share/shooter/store.db"},
    };
    const char* savedHome = std::getenv("HOME");
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointers getenv returned.
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    const std::optional<std::string> data = savedData ? std::optional<std::string>(savedData) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        if (c.dataHome) setenv("XDG_DATA_HOME", c.dataHome, 1);
        else unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Store::defaultPath(), fs::path(c.expected));
    }
    // A variable that was unset is unset again, not left empty, so later tests in this process see
    // the environment as it was.
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    data ? setenv("XDG_DATA_HOME", data->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

class StoreTest : public testing::Test {
protected:
    std::unique_ptr<Store> store_ = Store::inMemory();
};

TEST_F(StoreTest, AbsentKeysReadAsTheFallback) {
    EXPECT_FALSE(store_->hasKey("missing"));
    EXPECT_EQ(store_->getInt("missing"), 0);
    EXPECT_EQ(store_->getFloat("missing"), 0.f);
    EXPECT_EQ(store_->getString("missing"), "");
    EXPECT_EQ(store_->getInt("missing", 5), 5);
    EXPECT_EQ(store_->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store_->getString("missing", "none"), "none");
    // Reading with a fallback must not store that fallback.
    EXPECT_FALSE(store_->hasKey("missing"));
}

TEST_F(StoreTest, AWriteReplacesAValueOfAnyType) {
    struct Case {
        const char* name;
        std::function<void(Store&)> write;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Floats read as ints are cut toward zero (2.75 gives 2, -2.75 gives -2), held at INT_MAX when
    // too large, and NaN gives 0. Text is not parsed: "12" reads as 0.
    const Case cases[] = {
        {"int", [](Store& s) { s.setInt("k", 7); }, 7, 7.f, ""},
        {"float", [](Store& s) { s.setFloat("k", 2.75f); }, 2, 2.75f, ""},
        {"negative float", [](Store& s) { s.setFloat("k", -2.75f); }, -2, -2.75f, ""},
        {"huge float", [](Store& s) { s.setFloat("k", 1e20f); }, INT_MAX, 1e20f, ""},
        {"nan", [nan](Store& s) { s.setFloat("k", nan); }, 0, nan, ""},
        {"numeric string", [](Store& s) { s.setString("k", "12"); }, 0, 0.f, "12"},
        {"empty string", [](Store& s) { s.setString("k", ""); }, 0, 0.f, ""},
    };
    // Run in turn before each case, so the key changes from text to int to float and the case then
    // overwrites 9.5.
    const std::function<void(Store&)> earlier[] = {
        [](Store& s) { s.setString("k", "old"); },
        [](Store& s) { s.setInt("k", 99); },
        [](Store& s) { s.setFloat("k", 9.5f); },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& before : earlier) before(*store_);
        c.write(*store_);
        EXPECT_TRUE(store_->hasKey("k"));
        // The fallbacks differ from every expected result: a key that exists with another type
        // must read as 0 or "", not as the fallback.
        EXPECT_EQ(store_->getInt("k", -1), c.asInt);
        // NaN is unequal to itself, so a plain comparison would fail that case.
        EXPECT_THAT(store_->getFloat("k", -1), NanSensitiveFloatEq(c.asFloat));
        EXPECT_EQ(store_->getString("k", "fallback"), c.asString);
    }
}

TEST_F(StoreTest, KeysAreTakenLiterally) {
    // Quotes and SQL text, the wildcards of LIKE and GLOB, an empty key, a key with a zero byte,
    // and two that differ only in case.
    const std::string keys[] = {
        "plain", "it's", "\"quoted\"", "'); DROP TABLE entries; --",   "%",     "_", "a%",
        "*",     "",     "k\xc3\xa9y", std::string("nul\0inside", 10), "PLAIN",
    };
    // Values start at 1 because 0 is what an absent key reads as.
    for (std::size_t i = 0; i < std::size(keys); ++i) store_->setInt(keys[i], static_cast<int>(i) + 1);
    // Taken as a pattern, "%" would match every key and the loop below would find them all gone.
    store_->deleteKey("%");
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store_->getInt(keys[i]), keys[i] == "%" ? 0 : static_cast<int>(i) + 1);
    }
    // A default string_view has a null data pointer, yet must name the same key as "", which holds
    // 9 here.
    EXPECT_EQ(store_->getInt(std::string_view{}), store_->getInt(""));
}

TEST_F(StoreTest, DeleteAllEmptiesTheStore) {
    store_->setInt("a", 1);
    store_->setFloat("b", 2);
    store_->setString("c", "3");
    store_->deleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store_->hasKey(key)) << key;
    // The store must still take writes after being emptied.
    store_->setInt("a", 4);
    EXPECT_EQ(store_->getInt("a"), 4);
}

}  // namespace
}  // namespace eng
