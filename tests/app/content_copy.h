// A copy of the game's own content in a fresh folder of its own, for a
// test that spoils it; removed with the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/content_loader.h"
#include "test_folder.h"

class ContentCopy {
public:
    ContentCopy() {
        root_ = test_folder::fresh("content-copy");
        std::filesystem::copy(eng::defaultContentDirectory(), content(), std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::filesystem::path content() const { return root_ / "content"; }
    // A path beside the content, for a store or a log.
    std::filesystem::path beside(const std::string& name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};
