/*
 * Gives a test a temporary folder on demand and deletes it afterwards. The first call that needs
 * the folder creates it and keeps its path and process id in shared state, on which the other
 * lookups build. A listener registered with GoogleTest during static initialisation clears that
 * state after each test and at program end.
 */
#include "test_folder.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

namespace test_folder {

namespace {

std::optional<std::filesystem::path> current;
// The process that made the folder removes it: a forked child leaves it be.
pid_t owner = 0;

void removeCurrent() {
    if (current && owner == ::getpid()) {
        std::error_code ignored;
        std::filesystem::remove_all(*current, ignored);
    }
    // Forgotten even in a process that does not own the folder, so a later folder() there makes a
    // new one.
    current.reset();
}

class Remover : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { removeCurrent(); }
    void OnTestProgramEnd(const testing::UnitTest&) override { removeCurrent(); }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new Remover);
    return true;
}();

}  // namespace

const std::filesystem::path& folder() {
    (void)installed;
    if (!current) {
        // mkdtemp overwrites the six X's in this buffer, so afterwards the string holds the real
        // name.
        std::string pattern = (std::filesystem::temp_directory_path() / "shooter-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        current = pattern;
        owner = ::getpid();
    }
    return *current;
}

std::filesystem::path path(const std::string& name) { return folder() / name; }

std::filesystem::path fresh(const std::string& stem) {
    std::string pattern = (folder() / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

}  // namespace test_folder
