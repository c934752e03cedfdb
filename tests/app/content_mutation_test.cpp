// Seeded mutations of a copy of the game's content, as a careless edit or a
// broken disk makes them: `check` never crashes, answers "content ok" (exit
// 0) or only "<file>: <pointer>: <reason>" lines (exit 2), and every folder
// it accepts plays the wave level, campaign level 0 and the range for 20 s.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content_copy.h"
#include "app/run_program.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// In shards, so a test run spreads them over its jobs (the sanitizer build is slow).
constexpr int kShards = 6, kMutationsPerShard = 50;

// Binary mode keeps the bytes as they are on disk, which the cut and the changed byte below rely
// on.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is a temporary and closes at the end of the statement, so
// the text is written out before a check reads it.
void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Every value of a document by its JSON pointer, the root excepted.
void collect(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // A container is listed before what it holds: a document with one member a holding the array
    // [1] gives /a, then /a/0. The root is left out because it has no parent or last key, and
    // mutate needs both.
    if (!at.empty()) out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) collect(it.value(), at / it.key(), out);
    else if (j.is_array())
        for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, out);
}

// Makes one mutation from a seed. All choices draw from one generator in a fixed order, so the
// same seed and the same files give the same mutation, and a failing number can be run again
// alone. An added, removed or reordered pick changes what existing seeds do.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // Spoils one file of `dir` (or its place); returns what it did.
    std::string mutate(const fs::path& dir, const std::vector<fs::path>& files) {
        // The list must not be empty, since pick divides by its size; the test asserts this before
        // it starts.
        const fs::path& file = files[pick(files.size())];
        const std::string name = file.lexically_relative(dir).generic_string();
        // About one mutation in eight spoils the file as a whole; the others change one value and
        // write the document back.
        if (pick(8) == 0) return name + ": " + spoilFile(file);
        // Comments are accepted and a parse error gives a discarded value instead of an exception.
        // Comments do not survive the writing back.
        json doc = json::parse(readText(file), nullptr, false, true);
        if (doc.is_discarded()) return name + ": left as it was";
        std::vector<json::json_pointer> places;
        collect(doc, json::json_pointer(), places);
        if (places.empty()) return name + ": left as it was";
        const json::json_pointer at = places[pick(places.size())];
        std::string what = name + ": " + at.to_string() + ": ";
        std::string raw;  // text that replaces the placeholder, for what a json value cannot hold
        const json::json_pointer parent = at.parent_pointer();
        const std::string key = at.back();
        switch (pick(6)) {
            case 0:
                // An array element becomes null rather than being erased, so the elements after it
                // keep their places.
                if (doc.at(parent).is_object()) {
                    doc.at(parent).erase(key);
                    what += "removed";
                } else {
                    doc.at(at) = nullptr;
                    what += "null";
                }
                break;
            case 1:
                if (doc.at(parent).is_object()) {
                    json& p = doc.at(parent);
                    // Built anew so that the misspelt key keeps its place among the others: damage
                    // becomes damagex where it stood.
                    json renamed = json::object();
                    for (auto it = p.begin(); it != p.end(); ++it)
                        renamed[it.key() == key ? key + "x" : it.key()] = it.value();
                    p = std::move(renamed);
                    what += "key misspelt";
                } else {
                    doc.at(at) = "nope";
                    what += "a string";
                }
                break;
            case 2: {
                // Wrong types, empty containers and numbers at awkward sizes; 2147483648 is one
                // more than a signed 32-bit integer can hold.
                static const json kValues[] = {-5,
                                               -1000,
                                               0,
                                               -0.5,
                                               1e9,
                                               2147483648LL,
                                               1e300,
                                               -1e300,
                                               0.5,
                                               "",
                                               "nope",
                                               nullptr,
                                               true,
                                               json::array(),
                                               json::object(),
                                               json::array({1, 2, 3}),
                                               json{{"object", "Nowhere"}},
                                               json{{"component", "Nope"}}};
                const json& v = kValues[pick(std::size(kValues))];
                doc.at(at) = v;
                what += "set to " + v.dump();
                break;
            }
            case 3:
                if (doc.at(at).is_string()) {
                    std::string s = doc.at(at).get<std::string>();
                    if (!s.empty()) {
                        // A whole character, so the text stays UTF-8 (the names are Chinese too).
                        std::size_t at = pick(s.size()), end = at + 1;
                        while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
                        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
                        // A pick in the middle of a character takes all of it: with a character in
                        // bytes 3 to 5 and a pick of 4, the start moves back to 3, the end on to
                        // 6, and three bytes go.
                        s.erase(at, end - at);
                    }
                    // Here at is the JSON pointer again; the byte position of the same name ended
                    // with the block above.
                    doc.at(at) = s;
                    what += "a letter dropped";
                } else if (doc.at(at).is_number()) {
                    // The extra one makes zero change too: 0 becomes -1 and 30 becomes -31, both
                    // written as floating-point numbers.
                    doc.at(at) = -doc.at(at).get<double>() - 1;
                    what += "negated";
                } else {
                    doc.at(at) = json::array({doc.at(at), doc.at(at)});
                    what += "doubled into an array";
                }
                break;
            case 4: {
                static const char* kRaw[] = {"1e400", "-1e400"};
                // One time in four, arrays nested 300 deep to try the reader's recursion;
                // otherwise a number too large for a double, which the document could not hold and
                // dump could not write.
                raw = pick(4) == 0 ? std::string(300, '[') + std::string(300, ']') : kRaw[pick(2)];
                what += "raw " + raw.substr(0, 10);
                break;
            }
            default:
                if (doc.at(parent).is_object()) {
                    // Takes the place of the value alone, so the member's own key stays in front:
                    // "damage": 20 turns into "damage": 20, "damage": 20. A json object cannot
                    // hold one key twice, hence the raw text.
                    raw = doc.at(at).dump() + ", \"" + key + "\": " + doc.at(at).dump();
                    what += "key given twice";
                } else {
                    json& list = doc.at(parent);
                    // The parent is an array here, so the key is an index; the copy goes in at
                    // that index and the original moves up by one.
                    list.insert(list.begin() + std::stoi(key), doc.at(at));
                    what += "element repeated";
                }
                break;
        }
        if (!raw.empty()) {
            doc.at(at) = kPlaceholder;
            std::string text = doc.dump(1);
            // Replaces the placeholder with its two quotes, 14 characters in all. The first match
            // is taken, so the content itself must not hold this text.
            text.replace(text.find("\"" + std::string(kPlaceholder) + "\""), std::string(kPlaceholder).size() + 2, raw);
            writeText(file, text);
        } else {
            writeText(file, doc.dump(1));
        }
        return what;
    }

private:
    static constexpr const char* kPlaceholder = "@@mutation@@";

    // A number from 0 to n - 1; n must not be 0. The plain remainder gives the same choice with
    // every standard library, which a standard distribution would not promise.
    std::size_t pick(std::size_t n) { return rng_() % n; }

    std::string spoilFile(const fs::path& file) {
        const std::string text = readText(file);
        // The text is read first because the last cases need it, and the file goes before the
        // switch so that a directory, link or pipe can take its name.
        fs::remove(file);
        switch (pick(8)) {
            case 0: return "removed";
            case 1: fs::create_directory(file); return "a directory";
            case 2: fs::create_symlink(file.parent_path() / "nothing.json", file); return "a dangling link";
            case 3: fs::create_symlink(file, file); return "a link loop";
            // Opening a pipe for reading normally waits for a writer, so a check that just opened
            // it would hang instead of answering.
            case 4: mkfifo(file.c_str(), 0600); return "a pipe";
            case 5: writeText(file, ""); return "empty";
            // The cut may leave anything from nothing to the whole text: for 100 bytes, 0 to 100
            // of them.
            case 6: writeText(file, text.substr(0, pick(text.size() + 1))); return "cut short";
            default: {
                std::string bytes = text;
                // Any byte value may land here, so the result may not be valid UTF-8, and it may
                // happen to equal the old byte.
                if (!bytes.empty()) bytes[pick(bytes.size())] = static_cast<char>(pick(256));
                writeText(file, bytes);
                return "a byte changed";
            }
        }
    }

    std::mt19937 rng_;
};

std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is not fixed, and a seed picks a file by its index; without the sort it
    // could hit another file on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

// "<file>: <pointer>: <reason>": the file relative to the content, the pointer empty or from the root.
bool isErrorLine(const std::string& line) {
    // With an empty pointer two colons follow each other, as in "scenes/game.json: : reason". The
    // path may go on after .json, for something inside a directory that bears such a name.
    static const std::regex form(R"(^(assets\.json|(scenes|templates)/[^:]+\.json(/[^:]*)?): (/[^\n]*)?: \S.*$)");
    return std::regex_match(line, form);
}

class ContentMutation : public testing::TestWithParam<int> {};

TEST_P(ContentMutation, CheckAnswersInFormAndWhatItAcceptsPlays) {
    ContentCopy copy;
    const fs::path dir = copy.content();
    const std::vector<fs::path> files = jsonFiles(dir);
    ASSERT_GT(files.size(), 10u);
    int accepted = 0, refused = 0;
    // Shard 2 runs mutations 100 to 149. The number is also the seed, so the six shards try 300
    // different seeds between them.
    for (int i = GetParam() * kMutationsPerShard; i < (GetParam() + 1) * kMutationsPerShard; ++i) {
        // Each mutation spoils a fresh copy of the file it touches: put the whole folder back.
        fs::remove_all(dir);
        // Copied into an empty place, since a spoiled file may now be a directory, link or pipe
        // that a copy over it would not simply replace. The paths in files stay right because the
        // folder comes back at the same place.
        fs::copy(eng::defaultContentDirectory(), dir, fs::copy_options::recursive);
        Mutator mutator(static_cast<std::uint32_t>(i));
        const std::string what = mutator.mutate(dir, files);
        SCOPED_TRACE("mutation " + std::to_string(i) + ": " + what);
        const Outcome check = runProgram({"check", dir.string()});
        ASSERT_TRUE(check.code == 0 || check.code == 2) << check.code << "\n" << check.out << check.err;
        if (check.code == 0) {
            ASSERT_TRUE(check.out.starts_with("content ok: ")) << check.out;
            ++accepted;
            const std::string store = copy.beside("store-" + std::to_string(i) + ".db").string();
            // Each mutation has its own stores, and campaign has one apart from play, so no run
            // starts from another's progress.
            const std::vector<std::vector<std::string>> runs{
                {"play", "--content", dir.string(), "--seconds", "20", "--quiet", "--store", store},
                {"campaign", "--content", dir.string(), "--seconds", "20", "--quiet", "--store", store + "-c"},
                {"range", "--content", dir.string(), "--seconds", "20", "--quiet"}};
            for (const auto& args : runs) {
                const Outcome r = runProgram(args);
                // Only 2 is ruled out: another code may be a way for the level to end.
                EXPECT_NE(r.code, 2) << args[0] << ": refused what check accepted\n" << r.err;
                // A run may stop before 20 seconds only with exit code 0; one that reached the
                // full time may end with another code.
                EXPECT_TRUE(r.out.find("simulated time: 20 s") != std::string::npos ||
                            r.out.find("game time: 20 s") != std::string::npos || r.code == 0)
                    << args[0] << "\n"
                    << r.out << r.err;
            }
            continue;
        }
        ++refused;
        ASSERT_FALSE(check.out.empty());
        std::istringstream lines(check.out);
        for (std::string line; std::getline(lines, line);) EXPECT_TRUE(isErrorLine(line)) << line;
        EXPECT_EQ(check.err, "");
    }
    // The mutations reach both answers.
    EXPECT_GT(accepted, 0);
    // 50 / 4 is 12 in whole numbers, so each shard needs at least 13 refusals.
    EXPECT_GT(refused, kMutationsPerShard / 4);
}

// The range leaves out its end: the shards are 0 to 5.
INSTANTIATE_TEST_SUITE_P(Seeded, ContentMutation, testing::Range(0, kShards));

}  // namespace
}  // namespace app
