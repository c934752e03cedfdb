// A content directory of small files, written for one test and removed after it.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

class ContentDir {
public:
    // `files` by path relative to the directory; an assets.json is added unless given.
    explicit ContentDir(std::map<std::string, std::string> files) {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("shooter-content-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(counter()++));
        std::filesystem::remove_all(path_);
        if (!files.count("assets.json")) files["assets.json"] = "{}";
        for (const auto& [name, text] : files) {
            if (text == kAbsent) continue;
            std::filesystem::create_directories((path_ / name).parent_path());
            std::ofstream(path_ / name) << text;
        }
        std::filesystem::create_directories(path_);
    }
    ~ContentDir() { std::filesystem::remove_all(path_); }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A file text that means "leave this file out".
    static constexpr const char* kAbsent = "<absent>";

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};
