/*
 * Turns the text of one file into JSON in two passes. LimitScan first walks the raw characters
 * with a stack of open objects and arrays, from which it also builds the pointer to a broken
 * limit. Only text it lets through reaches the parser, whose exceptions are turned into the same
 * JsonProblem. The scan lets malformed text through too, so its success alone does not mean that
 * the text is JSON.
 */
#include "engine/content/content_json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace eng {

using json = nlohmann::ordered_json;

// The key a/b~c becomes a~1b~0c. Each character is looked at once, so the '~' of an escape just
// written is not escaped again.
std::string pointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

namespace {

// One pass over the text ahead of the parser, for what the parser lets
// through: nesting past the limit, a key given twice, a number past a
// double. It follows only the structure; malformed text it leaves to the
// parser, which says where.
class LimitScan {
public:
    explicit LimitScan(const std::string& text) : text_(text) {}

    bool run(JsonProblem& problem) {
        std::size_t i = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            // A colon is passed over like white space, since wantKey already tells a key from a
            // value.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':') {
                ++i;
            } else if (c == '/') {
                if (!skipComment(i)) return true;
            } else if (c == '"') {
                const std::size_t start = i;
                if (!skipString(i)) return true;
                if (!stringToken(start, i, problem)) return false;
            } else if (c == ',') {
                if (!frames_.empty()) {
                    Frame& f = frames_.back();
                    // After a comma an object expects a key again, while an array moves on to its
                    // next index, so the pointer names the element that follows.
                    if (f.object) f.wantKey = true;
                    else ++f.index;
                }
                ++i;
            } else if (c == '{' || c == '[') {
                // Tested before the push: 128 open levels are accepted, and the bracket that would
                // open the next one is refused.
                if (static_cast<int>(frames_.size()) >= kMaxJsonDepth) {
                    problem = {pointer(), "too deeply nested: more than " + std::to_string(kMaxJsonDepth) + " levels"};
                    return false;
                }
                frames_.emplace_back().object = c == '{';
                ++i;
            } else if (c == '}' || c == ']') {
                // The two kinds of bracket are not told apart here; a mismatch is left to the
                // parser.
                if (frames_.empty()) return true;
                frames_.pop_back();
                ++i;
            } else {
                const std::size_t start = i;
                while (i < text_.size() && !std::strchr(" \t\r\n,:{}[]\"/", text_[i])) ++i;
                if (!literal(start, i, problem)) return false;
            }
        }
        return true;
    }

private:
    struct Frame {
        bool object = false;
        // True from the opening brace and after each comma, false once the key is read, so that a
        // string value is not taken for a key.
        bool wantKey = true;
        std::size_t index = 0;
        std::string key;
        std::map<std::string, std::size_t> keys;  // each key at its offset
    };

    std::string pointer() const {
        std::string p;
        for (const Frame& f : frames_) p += "/" + (f.object ? pointerToken(f.key) : std::to_string(f.index));
        return p;
    }

    std::string place(std::size_t offset) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    bool skipComment(std::size_t& i) const {
        if (i + 1 >= text_.size()) return false;
        if (text_[i + 1] == '/') {
            i = text_.find('\n', i);
            // The last line of a file may be a comment without a line end.
            if (i == std::string::npos) i = text_.size();
            return true;
        }
        if (text_[i + 1] != '*') return false;
        // The search starts behind the opening mark, so its own star cannot also close the
        // comment.
        const std::size_t end = text_.find("*/", i + 2);
        if (end == std::string::npos) return false;
        i = end + 2;
        return true;
    }

    bool skipString(std::size_t& i) const {
        for (++i; i < text_.size(); ++i) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (text_[i] == '\\') ++i;
            else if (text_[i] == '"') {
                ++i;
                return true;
            }
        }
        return false;
    }

    bool stringToken(std::size_t start, std::size_t end, JsonProblem& problem) {
        if (frames_.empty() || !frames_.back().object || !frames_.back().wantKey) return true;
        Frame& f = frames_.back();
        std::string key = text_.substr(start + 1, end - start - 2);
        if (key.find('\\') != std::string::npos) {
            json decoded = json::parse(text_.substr(start, end - start), nullptr, false);
            if (!decoded.is_string()) return true;
            key = decoded.get<std::string>();
        }
        f.wantKey = false;
        f.key = key;
        // A second emplace changes nothing and gives back the first entry, so the message can show
        // both places.
        auto [it, fresh] = f.keys.emplace(key, start);
        if (fresh) return true;
        problem = {pointer(),
                   "duplicate key \"" + key + "\": at " + place(it->second) + " and again at " + place(start)};
        return false;
    }

    bool literal(std::size_t start, std::size_t end, JsonProblem& problem) const {
        const char first = text_[start];
        if (first != '-' && (first < '0' || first > '9')) return true;
        const std::string number = text_.substr(start, end - start);
        errno = 0;
        const double d = std::strtod(number.c_str(), nullptr);
        // A number such as 1e999 turns into infinity and is refused; one too small for a double
        // comes out as about 0 and passes.
        if (!std::isinf(d)) return true;
        problem = {pointer(), "number out of range: " + number + " is past the largest number a file may hold"};
        return false;
    }

    const std::string& text_;
    std::vector<Frame> frames_;
};

}  // namespace

bool readContentJson(const std::string& text, json& out, JsonProblem& problem) {
    if (!LimitScan(text).run(problem)) return false;
    try {
        // The last two arguments turn on exceptions and allow comments.
        out = json::parse(text, nullptr, true, true);
        return true;
    } catch (const json::parse_error& e) {
        // Line and column of the byte where parsing stopped.
        std::size_t line = 1, column = 1;
        // The parser counts bytes from 1, so the loop covers only those before the one it stopped
        // at: byte 5 of the first line gives column 5.
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // The parser's message opens with its own position. It is cut off, because the line and
        // column are already given in front.
        if (auto colon = what.find(": ", what.find("column")); colon != std::string::npos)
            what = what.substr(colon + 2);
        problem = {
            "", "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what};
    } catch (const json::exception& e) {
        // The scan catches what the parser refuses past its syntax; whatever
        // else it throws still names the file.
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        problem = {"", "cannot be read as JSON: " + what};
    }
    return false;
}

}  // namespace eng
