// A content directory of small files, written for one test and removed after it.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "test_folder.h"

class ContentDir {
public:
    // `files` by path relative to the directory; an assets.json is added unless given.
    explicit ContentDir(std::map<std::string, std::string> files) {
        // Fresh and of this test alone, whoever else tests on the machine.
        path_ = test_folder::fresh("content");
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
    std::filesystem::path path_;
};
