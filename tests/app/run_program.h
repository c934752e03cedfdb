// The program run in-process the way main() runs it, and the summary read
// back: what the command-line tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

struct Outcome {
    int code;
    std::string out, err;
};

// Runs `shooter` with `args`, the command first.
inline Outcome runProgram(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"shooter"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int code = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// The text after "label: " on the summary line of that label.
inline std::string field(const std::string& out, const std::string& label) {
    const std::string key = "\n" + label + ": ";
    auto at = out.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    return out.substr(at, out.find('\n', at) - at);
}

// The whole of a file the program wrote ("" when it wrote none).
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace app
