// A fresh folder of the running test's own, made with mkdtemp in the
// temporary directory when the test first asks for it and removed with all
// it holds when the test ends: two checkouts testing at once on one machine
// never meet in it, and nothing stays behind.
//
//   const std::filesystem::path store = test_folder::path("run.db");
#pragma once

#include <filesystem>
#include <string>

namespace test_folder {

// The folder itself.
const std::filesystem::path& folder();
// `name` inside it (nothing is created there).
std::filesystem::path path(const std::string& name);
// A new folder inside it, "stem-XXXXXX", for a test that needs several.
std::filesystem::path fresh(const std::string& stem);

}  // namespace test_folder
