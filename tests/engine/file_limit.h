// A full disk for a test, root included: no file may grow past a size in
// this process. Meant for a child process (a death test).
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace testing_files {

// Writes past `bytes` fail with "File too large"; the hard limit stays.
inline void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs `body` in a child process under limitFileSize(bytes) and expects the
// text it returns to match the regular expression `message`. The limit is
// lifted before the text is written, since the test's own error output goes
// to a file too.
#define EXPECT_SAYS_WITH_FILES_LIMITED_TO(bytes, body, message) \
    EXPECT_EXIT(                                                \
        {                                                       \
            ::testing_files::limitFileSize(bytes);              \
            const std::string said = (body)();                  \
            ::testing_files::limitFileSize(RLIM_INFINITY);      \
            std::fputs(said.c_str(), stderr);                   \
            std::_Exit(0);                                      \
        },                                                      \
        ::testing::ExitedWithCode(0), message)

}  // namespace testing_files
