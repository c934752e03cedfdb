/*
 * Turns a content directory into a library of assets, templates and scenes, or into a list of
 * errors and no library. Loader reads the files, makes a handle for each template, compiles the
 * templates and then the scenes. For each of those files a FileCompiler first lays out objects and
 * components in a Prototype and then compiles the waiting field values through JsonReader, so a
 * reference may point forward in its file. Errors are collected with their place, and a reference
 * lost to an earlier error is counted under that one. Content holds the finished library and
 * answers lookups from it.
 */
#include "engine/content/content_loader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/content_json.h"
#include "engine/content/content_prototype.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

namespace eng {

// Ordered: override entries, added components and children take effect in file order.
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {
// The pointer as a person reads it: a key holding "/" (a path in an
// overrides object) or "~" is shown as written, in quotes.
std::string shownPointer(const std::string& pointer) {
    // Works token by token: /overrides/a~1b/layer is shown as /overrides/"a/b"/layer, and a token
    // without '~' is copied as it is.
    std::string out;
    std::size_t start = 0;
    while (start < pointer.size()) {
        // Searching from start + 1 steps over the slash that opens this token. When no slash
        // follows, find gives npos, the largest value there is, and min turns it into the end of
        // the text.
        const std::size_t end = std::min(pointer.find('/', start + 1), pointer.size());
        const std::string token = pointer.substr(start + 1, end - start - 1);
        if (token.find('~') == std::string::npos) {
            out += "/" + token;
        } else {
            std::string key;
            for (std::size_t i = 0; i < token.size(); ++i) {
                // Both escapes are decoded in the same pass, so ~01 comes out as ~1. Two passes,
                // one for each escape, could turn it into a slash.
                if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
                    key += token[++i] == '0' ? '~' : '/';
                } else {
                    key += token[i];
                }
            }
            out += "/\"" + key + "\"";
        }
        start = end;
    }
    return out;
}
}  // namespace

std::string ContentError::text() const { return file + ": " + shownPointer(pointer) + ": " + reason; }

fs::path defaultContentDirectory() { return SHOOTER_CONTENT_DIR; }

// All that a load produced. The templates map holds the handles that fields and callers use, and
// templatePrototypes the compiled objects behind them, under the same names. The transparent
// std::less<> lets a string_view be looked up without making a string of it first.
struct Content::Library {
    std::map<std::string, SoundClipRef, std::less<>> sounds;
    std::map<std::string, TextureRef, std::less<>> textures;
    std::map<std::string, AnimationClipRef, std::less<>> animations;
    std::map<std::string, Template, std::less<>> templates;
    struct Scene {
        std::string name;
        int index;
        std::shared_ptr<Prototype> prototype;
    };
    std::vector<Scene> scenes;  // by build index
    Counts counts;
    std::map<std::string, std::shared_ptr<const Prototype>, std::less<>> templatePrototypes;
};

namespace {

// What a template's build reads; filled once its file is compiled, so
// templates may name each other in fields in any order.
struct TemplateCell {
    // Empty until run() has finished without an error. The template's handle shares this cell and
    // reads it when it builds.
    std::shared_ptr<const Prototype> prototype;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A value as an error shows it, cut short.
std::string describe(const json& v) {
    std::string text = v.dump();
    // A longer text keeps 37 characters and gets three dots, so 40 is the most that is shown.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

const std::string kStateReason = "is state the class keeps while it runs: a file may not set it";

// 16 shifted left by 20 bits is 16,777,216 bytes. The message in readable() shifts it back to show
// 16.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
// What one scene or template may expand to, its instances' objects counted:
// far past any level, well short of what makes a load or a run crawl.
constexpr std::size_t kMaxObjects = 20000;
// Objects nested in objects, through instances too; and templates holding
// instances of templates, each compiled inside the one that needs it.
constexpr int kMaxObjectDepth = 64;
// Each template on the chain is compiled inside the call for the one before it, so this also
// bounds how deep those calls go.
constexpr std::size_t kMaxTemplateChain = 32;

// The keys that set the object itself. A plain object, an instance and an entry of an overrides
// object all accept them, and readObjectKey reads them in each case.
const std::set<std::string_view> kObjectKeys{"name",   "anchor",   "tag",      "layer",
                                             "active", "position", "rotation", "scale"};

class FileCompiler;
class Loader;
// Declared ahead because FileCompiler uses it, and because its body and Loader::rootNameOf call
// each other.
std::string declaredName(const Loader& loader, const json& j, int depth = 0);

// Loads a directory: parses every file, then compiles templates on demand
// (a template's instances need its compiled form) and the scenes.
class Loader {
public:
    // The registry and the error list are held by reference and must outlive the loader, while the
    // overrides are copied.
    Loader(const fs::path& dir, const ComponentRegistry& registry, std::vector<ContentError>& errors,
           std::span<const TemplateOverride> overrides)
        : dir_(dir), registry_(registry), errors_(errors), overrides_(overrides.begin(), overrides.end()) {}

    // Gives null as soon as anything was reported, even when most of the files compiled.
    std::shared_ptr<Content::Library> run();

    // An error is known by its index in this list: causes and follow-on counts are kept as such
    // indices. Errors may therefore only be added at the end, not removed or reordered, while a
    // load runs.
    void error(const std::string& file, std::string pointer, std::string reason) {
        errors_.push_back({file, std::move(pointer), std::move(reason)});
    }
    // Read before a step, this is the index that the step's first error will get. Several callers
    // rely on that to name a cause.
    std::size_t errorCount() const { return errors_.size(); }
    // A reference that failed only because of the error at `cause`: folded under it.
    void followOn(std::size_t cause) { ++dependents_[cause]; }
    // The name of the root a template file declares ("" when it cannot tell).
    std::string rootNameOf(const std::string& name, int depth = 0) const;
    // The error that made a template fail (its first).
    std::size_t templateCause(const std::string& name) const {
        // The answer means something only for a template that has failed; an unknown name gives 0,
        // which is also the index of a real error.
        auto it = templates_.find(name);
        return it == templates_.end() ? 0 : it->second.cause;
    }
    const ComponentRegistry& registry() const { return registry_; }
    const Content::Library& library() const { return *library_; }
    // The compiled template, or null (with an error for `file` when it is unknown or in a cycle).
    const Prototype* templatePrototype(const std::string& name, const std::string& file, const std::string& pointer);
    // The template being compiled ("" in a scene).
    std::string compilingName() const { return compiling_.empty() ? "" : compiling_.back(); }
    // "a -> b -> c": `name`, then the template of its largest instance, and so on.
    std::string largestChain(const std::string& name) const {
        // The walk comes to an end because a part is noted only after its objects were added, and
        // a template in a cycle does not get that far.
        std::string chain = name;
        for (auto it = largestPart_.find(name); it != largestPart_.end(); it = largestPart_.find(it->second))
            chain += " -> " + it->second;
        return chain;
    }
    void noteLargestPart(const std::string& name, const std::string& part) {
        // A template without instances gets no entry, and that is where largestChain stops.
        if (!name.empty() && !part.empty()) largestPart_[name] = part;
    }

private:
    struct Source {
        std::string file;
        json doc;
    };
    struct TemplateSource {
        Source source;
        std::shared_ptr<TemplateCell> cell;
        // Moves from Waiting through Compiling to Done. A request for a template that is still
        // Compiling means that it contains itself.
        enum class State { Waiting, Compiling, Done } state = State::Waiting;
        std::shared_ptr<Prototype> prototype;  // null when it failed
        std::size_t cause = 0;                 // the error it failed of
    };

    bool readFiles();
    bool readable(const fs::path& path, const std::string& file);
    bool parse(const fs::path& path, const std::string& file, json& out);
    void readAssets(const Source& s);
    void compileTemplate(TemplateSource& t);
    void compileScene(const Source& s);

    fs::path dir_;
    const ComponentRegistry& registry_;
    std::vector<ContentError>& errors_;
    std::vector<TemplateOverride> overrides_;
    // The overrides as override documents; compiled values point into them.
    std::deque<json> overrideDocs_;
    std::shared_ptr<Content::Library> library_ = std::make_shared<Content::Library>();
    std::optional<Source> assets_;
    std::map<std::string, TemplateSource> templates_;
    std::vector<Source> scenes_;
    std::vector<std::string> compiling_;              // the chain of templates being compiled
    std::map<std::string, std::string> largestPart_;  // template -> the template of its largest instance
    std::map<std::size_t, int> dependents_;           // error -> the references that failed of it
    // Adds "(and 3 references that depend on it)" to each error with follow-ons.
    void foldFollowOns();
};

// Compiles one file's objects into a prototype: first the structure (objects,
// components, instances with their object keys), then every value, so that
// references can name objects anywhere in the file.
class FileCompiler {
public:
    // In a template, paths start below its one root; in a scene, at the roots.
    FileCompiler(Loader& loader, std::string file, bool isTemplate)
        : loader_(loader), file_(std::move(file)), isTemplate_(isTemplate) {}

    // Reports an error of this file and marks the file as failed. Code that reports through the
    // loader instead has to keep failed_ and firstCause_ right on its own, as addInstance does.
    void error(const std::string& pointer, std::string reason) {
        failed_ = true;
        // Taken before the error is added, so the count is the index this error is about to get.
        // Later errors leave it alone.
        if (!firstCause_) firstCause_ = loader_.errorCount();
        loader_.error(file_, pointer, std::move(reason));
    }
    // A reference that could not resolve: an error of its own, or folded
    // under the error that left out what it names.
    void referenceFailed(const std::string& pointer, std::string reason) {
        // The lookup that just failed has set lookupCause_ if the part it wanted was lost to an
        // earlier error. In that case no new error is listed and only the count under the old one
        // grows, but this file still counts as failed.
        if (!lookupCause_) return error(pointer, std::move(reason));
        failed_ = true;
        if (!firstCause_) firstCause_ = *lookupCause_;
        loader_.followOn(*lookupCause_);
    }
    // Whether anything of the file failed, and the error it failed of first.
    bool failed() const { return failed_; }
    // Gives 0 when there is no cause, so ask failed() first.
    std::size_t firstCause() const { return firstCause_.value_or(0); }
    // Whether `object` (-1: the file's roots) lacks a part of that name
    // ("#Class" for a component) that could not be made, and the error it
    // lacks it of; a part whose name is unknown may be any.
    std::optional<std::size_t> incompleteCause(int object, const std::string& part) const {
        // A component whose class could not be read is stored under a bare "#". A search for
        // "#zombie" therefore tries that name first and then "#", since the unreadable one may
        // have been the zombie.
        for (const std::string& key : {part, part.starts_with('#') ? std::string("#") : std::string()}) {
            auto it = incomplete_.find({object, key});
            if (it != incomplete_.end()) return it->second;
        }
        return std::nullopt;
    }
    // Const, and its field mutable, because the const path lookups leave their cause here for
    // referenceFailed to read.
    void setLookupCause(std::optional<std::size_t> cause) const { lookupCause_ = cause; }
    // A root of a scene that could not be made, with the error count before it.
    void noteRootFailed(const json& j, std::size_t errorsBefore) {
        markIncomplete(-1, declaredName(loader_, j), causeSince(errorsBefore));
    }
    Loader& loader() { return loader_; }
    Prototype& prototype() { return prototype_; }

    // Adds an object (or an instance) and its subtree; -1 when it could not be made.
    int addObject(const json& j, const std::string& ptr, int parent);
    // The part of an instance or a derived template: `templateKey` names the template.
    int addInstance(const json& j, const std::string& ptr, int parent, const char* templateKey,
                    const std::set<std::string_view>& allowed);
    // Compiles the values found while adding objects.
    void compileValues();
    // Applies an overrides object (paths to keys and classes) below `root`.
    void applyOverrides(int root, const json& overrides, const std::string& ptr);

    // A path from the roots of the file ("." is the root of `holder`'s
    // hierarchy; "@name" an anchor of the file). On failure `why` says why,
    // and the lookup cause is set when a part that failed earlier would
    // have held it.
    int resolve(std::string_view path, int holder, std::string& why) const;
    // A path below `from` ("" is `from` itself); a segment "@name" is an
    // anchor of the instance (or the file) the path has reached.
    // `shown` is the path as the file wrote it, for the error.
    int resolveBelow(int from, std::string_view path, std::string& why, std::string_view shown = {}) const;
    const std::string& largestPart() const { return largestPart_; }
    int rootOf(int o) const {
        while (prototype_.objects[o].parent >= 0) o = prototype_.objects[o].parent;
        return o;
    }

private:
    // A field value met while objects were still being added. It points into the file's document
    // or into an override document, so these must stay alive and unchanged until compileValues has
    // run. The component is held by index, which stays right while the list of components grows.
    struct Pending {
        int component;
        std::uint32_t field;
        const json* value;
        std::string pointer;
    };
    void readObjectKey(ProtoObject& o, const std::string& key, const json& v, const std::string& ptr);
    void addComponents(int object, const json& list, const std::string& ptr);
    void readFields(int component, const json& j, const std::string& ptr, const std::set<std::string_view>& skip);
    void addChildren(int object, const json& children, const std::string& ptr);
    // The components and children of an object, in file order.
    void addParts(int object, const json& j, const std::string& ptr, const std::set<std::string_view>& skip);

    Loader& loader_;
    std::string file_;
    bool isTemplate_;
    // One string shared by the values of the file, so that each can record where it came from
    // without a copy of its own. It copies file_ and must stay declared after it, because members
    // are initialised in the order of their declaration.
    std::shared_ptr<const std::string> origin_ = std::make_shared<const std::string>(file_);
    static std::shared_ptr<const std::string> setOrigin() {
        static const auto set = std::make_shared<const std::string>("--set");
        return set;
    }
    // Whether `more` objects, `deeper` levels below `parent`, still fit; says why not once.
    bool fits(std::size_t more, int parent, int deeper, const std::string& ptr, const std::string& part);

    Prototype prototype_;
    std::vector<Pending> pending_;
    bool full_ = false;  // past a limit: nothing more is added
    std::string largestPart_;
    // The object count of largestPart_. The two change together and serve the text of the limit
    // errors.
    std::size_t largestSize_ = 0;
    bool failed_ = false;
    std::optional<std::size_t> firstCause_;
    // The children and components that failed, by their object (-1 for the
    // file's roots) and name, with the error they failed of.
    std::map<std::pair<int, std::string>, std::size_t> incomplete_;
    // Belongs to the latest lookup only: resolve and resolveBelow clear it as they begin, so a
    // cause left by an earlier path cannot be blamed for a new one.
    mutable std::optional<std::size_t> lookupCause_;
    // The error a part added since `errorsBefore` failed of: its own, or its template's.
    std::size_t causeSince(std::size_t errorsBefore) const {
        // With a new error on the list, the old count is the index of the first one added since.
        // With none, the cause that addInstance noted last is used.
        return loader_.errorCount() > errorsBefore ? errorsBefore : lastTemplateCause_;
    }
    void markIncomplete(int object, const std::string& part, std::size_t cause) {
        // A second failure under the same object and name changes nothing, so the first cause
        // stays.
        incomplete_.emplace(std::pair{object, part}, cause);
    }
    std::size_t lastTemplateCause_ = 0;
    // The anchor's object in a scope (-1: the file's own, else an instance root); -1 when none or more.
    int anchored(std::string_view name, int scope, std::string& why, std::string_view shown) const;
    // The root of a template, object 0, stands for the file's own scope, -1, so "@name" from there
    // finds the anchors of the file. In a scene object 0 is not special, and there any object is
    // its own scope.
    int scopeOf(int object) const { return isTemplate_ && object == 0 ? -1 : object; }
    // An object counts as within itself, since the comparison comes before the step to the parent.
    bool within(int object, int ancestor) const {
        for (; object >= 0; object = prototype_.objects[object].parent)
            if (object == ancestor) return true;
        return false;
    }
};

// Whether every number of `v` (a number, or an array of them at any depth)
// keeps the field's range; records an error for the first that does not.
bool inRange(FileCompiler& fc, const json& v, const FieldHints& hints, const std::string& ptr) {
    // Called after the field's compile has accepted the shape of the value, so anything that is
    // neither a number nor an array may simply pass.
    if (!hints.ranged()) return true;
    if (v.is_number()) {
        const double d = v.get<double>();
        // Both limits belong to the range: with 0 to 1, the values 0 and 1 are accepted.
        if (d >= hints.min && d <= hints.max) return true;
        fc.error(ptr, "out of range: wants " + hints.rangeText() + ", not " + describe(v));
        return false;
    }
    if (v.is_array())
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!inRange(fc, v[i], hints, ptr + "/" + std::to_string(i))) return false;
    return true;
}

// The loader's side of ValueReader: one JSON value at one place of a file.
class JsonReader final : public ValueReader {
public:
    // The holder is the object that the value's component sits on: the path "." and a component
    // reference without "on" start from it. The JSON value is held by reference, so it must
    // outlive the reader.
    JsonReader(FileCompiler& fc, const json& v, std::string pointer, int holder)
        : fc_(fc), v_(v), ptr_(std::move(pointer)), holder_(holder) {}

    bool readInt(std::int64_t& out, std::int64_t min, std::int64_t max) override {
        const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        if (v_.is_number_integer()) {
            // The parser keeps whole numbers without a minus sign as unsigned, and they are
            // compared as such. 18446744073709551615 is then seen to be past the maximum; cast to
            // signed first, it would turn into -1 and could slip through.
            if (v_.is_number_unsigned() ? v_.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                        : v_.get<std::int64_t>() < min || v_.get<std::int64_t>() > max)
                return wants(range);
            out = v_.is_number_unsigned() ? static_cast<std::int64_t>(v_.get<std::uint64_t>()) : v_.get<std::int64_t>();
            return true;
        }
        // A number written with a point or an exponent is accepted when it is whole: 3.0 gives 3
        // and 1e3 gives 1000, while 2.5 is refused.
        if (v_.is_number_float()) {
            const double d = v_.get<double>();
            if (d != std::floor(d)) return wants("a whole number");
            // 2^63 rounds the 64-bit bound up as a double; nothing from it on fits.
            if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 0x1p63) return wants(range);
            out = static_cast<std::int64_t>(d);
            return true;
        }
        return wants("a whole number");
    }
    bool readNumber(double& out) override {
        if (!v_.is_number()) return wants("a number");
        out = v_.get<double>();
        return true;
    }
    bool readBool(bool& out) override {
        if (!v_.is_boolean()) return wants("true or false");
        out = v_.get<bool>();
        return true;
    }
    bool readString(std::string& out) override {
        if (!v_.is_string()) return wants("a string");
        out = v_.get<std::string>();
        return true;
    }
    bool readFloats(std::span<float> out, std::size_t minCount) override {
        std::string want = minCount == out.size() ? "an array of " + std::to_string(out.size()) + " numbers"
                                                  : "an array of " + std::to_string(minCount) + " to " +
                                                        std::to_string(out.size()) + " numbers";
        // An array may be shorter than out as long as it has minCount numbers. The places it does
        // not reach keep what the caller put there.
        if (!v_.is_array() || v_.size() < minCount || v_.size() > out.size()) return wants(want);
        for (std::size_t i = 0; i < v_.size(); ++i) {
            if (!v_[i].is_number()) return wants(want);
            // Written as it goes, so after a wrong element the ones before it are already in out.
            // The result may be used only when the call gives true.
            out[i] = v_[i].get<float>();
        }
        return true;
    }
    bool readEnum(std::span<const EnumName> names, std::int64_t& out) override {
        if (v_.is_string())
            for (const EnumName& n : names)
                if (v_.get<std::string>() == n.name) {
                    out = n.value;
                    return true;
                }
        // Reached by an unknown name and by a value that is not a string, and both are told which
        // names exist.
        std::string list;
        for (const EnumName& n : names) list += (list.empty() ? "" : ", ") + std::string(n.name);
        return wants("one of " + list);
    }
    bool readArray(const std::function<bool(ValueReader&)>& element) override {
        if (!v_.is_array()) return wants("an array");
        bool ok = true;
        for (std::size_t i = 0; i < v_.size(); ++i) {
            JsonReader e(fc_, v_[i], ptr_ + "/" + std::to_string(i), holder_);
            // The call stands before ok on purpose: with ok first, the elements after a bad one
            // would be skipped and their errors would go unreported.
            ok = element(e) && ok;
        }
        return ok;
    }
    // Reads an object as a set of fields of the given table. A bad key makes the whole record
    // fail, but the loop goes on, so that one load reports the errors of the other keys too.
    bool readRecord(const FieldTable& table, std::vector<FieldValue>& out) override {
        if (!v_.is_object()) return wants("an object");
        bool ok = true;
        for (auto it = v_.begin(); it != v_.end(); ++it) {
            const std::string at = ptr_ + "/" + pointerToken(it.key());
            int f = table.indexOf(it.key());
            if (f < 0) {
                fc_.error(at, "unknown field " + inQuotes(it.key()));
                ok = false;
                continue;
            }
            const FieldTable::Field& field = table.fields()[f];
            if (field.hints.state) {
                fc_.error(at, inQuotes(it.key()) + " " + kStateReason);
                ok = false;
                continue;
            }
            JsonReader r(fc_, it.value(), at, holder_);
            FieldApply apply;
            // The order matters: compile checks the kind of the value, and only then is its range
            // looked at. A value that fails either test is left out of the record.
            if (!field.compile(r, apply) || !inRange(fc_, it.value(), field.hints, at)) {
                ok = false;
                continue;
            }
            out.push_back({static_cast<std::uint32_t>(f), std::move(apply)});
        }
        // The values come out in the order of the field table, whatever order the file has: keys
        // for fields 2 and 0 are stored as 0 and 2.
        std::stable_sort(out.begin(), out.end(),
                         [](const FieldValue& a, const FieldValue& b) { return a.field < b.field; });
        return ok;
    }
    bool readObject(Slot& out) override {
        // A null reference is a valid value and is stored as -1. Callers that need a real object
        // must test for that themselves, as readCall does.
        if (v_.is_null()) {
            out = -1;
            return true;
        }
        if (!v_.is_object() || v_.size() != 1 || !v_.contains("object") || !v_["object"].is_string())
            return wants("{\"object\": \"path\"} or null");
        return path(v_["object"].get<std::string>(), "/object", out);
    }
    // The caller says through accepts which classes will do, and wanted is the name of that kind
    // for the error text. The result is the component's index in the prototype.
    bool readComponent(bool (*accepts)(const ComponentClass&), std::string_view wanted, Slot& out) override {
        if (v_.is_null()) {
            out = -1;
            return true;
        }
        // The size must match the keys that were found, one without "on" and two with it, so a
        // misspelt or additional key is refused and not silently ignored.
        const bool shaped = v_.is_object() && v_.contains("component") && v_["component"].is_string() &&
                            v_.size() == (v_.contains("on") ? 2u : 1u) && (!v_.contains("on") || v_["on"].is_string());
        if (!shaped) return wants("{\"component\": \"Class\", \"on\": \"path\"} or null");
        // Without "on" the component is looked for on the object that holds the reference.
        int object = holder_;
        if (v_.contains("on") && !path(v_["on"].get<std::string>(), "/on", object)) return false;
        const ComponentClass* cls = nullptr;
        int slot = componentOn(object, v_["component"].get<std::string>(), ptr_ + "/component", cls);
        if (slot < 0) return false;
        // The component exists here but is of a class that the field cannot hold.
        if (!accepts(*cls)) return fail("wants a " + std::string(wanted) + ", not a " + cls->name());
        out = slot;
        return true;
    }
    bool readTemplate(Template& out) override {
        if (v_.is_null()) {
            out = {};
            return true;
        }
        if (!v_.is_string()) return wants("a template name");
        return find(fc_.loader().library().templates, "template", out);
    }
    bool readSound(SoundClipRef& out) override { return asset(fc_.loader().library().sounds, "sound", out); }
    bool readTexture(TextureRef& out) override { return asset(fc_.loader().library().textures, "texture", out); }
    bool readAnimation(AnimationClipRef& out) override {
        return asset(fc_.loader().library().animations, "animation", out);
    }
    bool readEvents(std::vector<EventCall>& out) override {
        if (!v_.is_array()) return wants("an array of calls");
        bool ok = true;
        for (std::size_t i = 0; i < v_.size(); ++i) {
            JsonReader e(fc_, v_[i], ptr_ + "/" + std::to_string(i), holder_);
            EventCall call;
            // A bad call is left out and the others are still read, so each can report its own
            // error. The false result then keeps the field from being set.
            if (e.readCall(call)) out.push_back(std::move(call));
            else ok = false;
        }
        return ok;
    }

private:
    bool fail(std::string reason) {
        fc_.error(ptr_, std::move(reason));
        return false;
    }
    // The common form of a type error: what was wanted, then the value that stands there,
    // shortened by describe.
    bool wants(const std::string& what) { return fail("wants " + what + ", not " + describe(v_)); }

    bool path(const std::string& p, const char* key, int& out) {
        std::string why;
        out = fc_.resolve(p, holder_, why);
        if (out >= 0) return true;
        // The key, "/object" or "/on", is added to the pointer so that the error shows the path
        // itself and not the whole reference. The failure may also be folded under an earlier
        // error.
        fc_.referenceFailed(ptr_ + key, why);
        return false;
    }

    // The slot of the component named "Class" or "Class#n" on `object`.
    int componentOn(int object, const std::string& name, const std::string& at, const ComponentClass*& cls) {
        std::string className = name;
        std::size_t nth = 0;
        if (auto hash = name.find('#'); hash != std::string::npos) {
            className = name.substr(0, hash);
            // The number counts from 0 among components of that class: "zombie#1" is the second
            // zombie on the object, and plain "zombie" the first.
            nth = static_cast<std::size_t>(std::atoi(name.c_str() + hash + 1));
        }
        cls = fc_.loader().registry().find(className);
        if (!cls) {
            fc_.error(at, "unknown class " + inQuotes(className));
            return -1;
        }
        const Prototype& p = fc_.prototype();
        const ProtoObject& o = p.objects[object];
        // The comparison of classes comes first, so nth is counted down only by components of the
        // wanted class. For "zombie#1" the first match lowers it from 1 to 0 and the second match
        // is returned.
        for (int c : o.components)
            if (p.components[c].cls == cls && nth-- == 0) return c;
        // A component of that class may be absent because its entry failed earlier. The cause is
        // looked up first, so that referenceFailed can fold this error under it.
        fc_.setLookupCause(fc_.incompleteCause(object, "#" + className));
        fc_.referenceFailed(at, inQuotes(o.name) + " has no " + name);
        return -1;
    }

    template <class Map, class T>
    bool find(const Map& map, const char* kind, T& out) {
        // The value must be a string here. Both callers test for that before, since get would
        // throw on another kind.
        auto it = map.find(v_.get<std::string>());
        if (it == map.end()) return fail(std::string("unknown ") + kind + " " + describe(v_));
        out = it->second;
        return true;
    }
    template <class Map, class T>
    bool asset(const Map& map, const char* kind, T& out) {
        if (v_.is_null()) {
            out = {};
            return true;
        }
        if (!v_.is_string()) return wants(std::string("a ") + kind + " name");
        return find(map, kind, out);
    }

    // Reads one call of an event list: the target object, the operation and an optional value. The
    // target component is not named by the file; it is found through the answer tables of the
    // object's components.
    bool readCall(EventCall& call) {
        if (!v_.is_object() || !v_.contains("target") || !v_.contains("call") || !v_["call"].is_string())
            return wants("{\"target\": {\"object\": \"path\"}, \"call\": \"Operation\"}");
        for (auto it = v_.begin(); it != v_.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "value")
                return fc_.error(ptr_ + "/" + pointerToken(it.key()), "unknown key " + inQuotes(it.key())), false;
        JsonReader target(fc_, v_["target"], ptr_ + "/target", holder_);
        Slot object = -1;
        if (!target.readObject(object)) return false;
        // Null is fine for readObject, but a call must have something to act on.
        if (object < 0) return target.wants("a target object");
        const std::string op = v_["call"].get<std::string>();
        call.operation = Name(op);
        const Prototype& p = fc_.prototype();
        const ProtoObject& o = p.objects[object];
        const AnswerTable::Entry* entry = nullptr;
        // The first component, in the order of the object's list, that answers the operation
        // receives the call. The loop stops as soon as entry is set. The list is complete by now,
        // because values are compiled after the whole structure of the file.
        for (std::size_t i = 0; i < o.components.size() && !entry; ++i)
            if ((entry = p.components[o.components[i]].cls->answers().find(call.operation)))
                call.target = o.components[i];
        if (!entry) {
            fc_.error(ptr_ + "/call", "no component of " + inQuotes(o.name) + " answers " + inQuotes(op));
            return false;
        }
        return readArgument(*entry, op, call.argument);
    }

    bool readArgument(const AnswerTable::Entry& entry, const std::string& op, UiEventArgument& arg) {
        // Leaving out "value" is right only for an operation without a parameter; the opposite
        // case, a value that nobody takes, is refused in the switch.
        if (!v_.contains("value")) {
            if (entry.param == ParamKind::None) return true;
            return fail(inQuotes(op) + " wants a value");
        }
        JsonReader value(fc_, v_["value"], ptr_ + "/value", holder_);
        switch (entry.param) {
            case ParamKind::None: return value.fail(inQuotes(op) + " takes no value");
            case ParamKind::Int: {
                std::int64_t n = 0;
                if (!value.readInt(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) return false;
                // The argument carries its number as a double, which holds any 32-bit whole number
                // exactly. The kind beside it records that it was an int.
                arg = {Payload::Kind::Int, static_cast<double>(n), {}};
                return true;
            }
            case ParamKind::Float:
            case ParamKind::Double: {
                double d = 0;
                if (!value.readNumber(d)) return false;
                arg = {entry.param == ParamKind::Float ? Payload::Kind::Float : Payload::Kind::Double, d, {}};
                return true;
            }
            case ParamKind::String: {
                std::string s;
                if (!value.readString(s)) return false;
                arg = {Payload::Kind::String, 0, std::move(s)};
                return true;
            }
            case ParamKind::Struct: break;
        }
        // Only a struct parameter gets here, as the other kinds return inside the switch.
        return value.fail(inQuotes(op) + " takes a " + entry.type->name + ", which a UI call cannot bind");
    }

    FileCompiler& fc_;
    const json& v_;
    std::string ptr_;
    int holder_;
};

// --- FileCompiler ------------------------------------------------------------

void FileCompiler::readObjectKey(ProtoObject& o, const std::string& key, const json& v, const std::string& ptr) {
    // No holder is given, because the object keys hold plain values and no references. A value of
    // the wrong kind is reported by the reader and leaves the object's setting as it was.
    JsonReader r(*this, v, ptr, -1);
    if (key == "name") {
        std::string name;
        if (r.readString(name)) o.name = std::move(name);
    } else if (key == "anchor") {
        std::string anchor;
        if (!r.readString(anchor)) return;
        // Paths are split at "/", so an anchor with one inside could not be reached by any path.
        if (anchor.empty() || anchor.find('/') != std::string::npos || anchor[0] == '@')
            return error(ptr,
                         "an anchor wants a name without \"/\" and not starting with \"@\", not " + inQuotes(anchor));
        // Only the file's own anchors, with scope -1, compete for a name; the same name inside an
        // instance belongs to that instance. The object itself is passed over, because it is
        // already in the list when an instance or an override sets the key.
        for (const ProtoObject& other : prototype_.objects)
            if (&other != &o && other.anchorScope < 0 && other.anchor == anchor)
                return error(ptr, "anchor " + inQuotes(anchor) + " is taken by " + inQuotes(other.name) +
                                      ": an anchor names one object of its file");
        o.anchor = std::move(anchor);
        // An anchor set here is the file's own, even on an object that came in with an instance.
        o.anchorScope = -1;
    } else if (key == "tag") {
        std::string tag;
        if (r.readString(tag)) o.tag = Name(tag);
    } else if (key == "layer") {
        std::int64_t layer;
        if (r.readInt(layer, 0, 31)) o.layer = static_cast<int>(layer);
    } else if (key == "active") {
        r.readBool(o.active);
    } else {
        // Only position, rotation and scale are left, as the callers pass no key outside
        // kObjectKeys. Each wants exactly three numbers, and a rotation is turned from Euler
        // angles into a quaternion.
        float v3[3] = {0, 0, 0};
        if (!r.readFloats(v3, 3)) return;
        if (key == "position") o.position = {v3[0], v3[1], v3[2]};
        else if (key == "rotation") o.rotation = Quat::euler(v3[0], v3[1], v3[2]);
        else o.scale = {v3[0], v3[1], v3[2]};
    }
}

int FileCompiler::addObject(const json& j, const std::string& ptr, int parent) {
    if (!j.is_object()) {
        error(ptr, "wants an object, not " + describe(j));
        return -1;
    }
    // An entry that names a template is an instance. It needs no "name", since the template's root
    // brings one, and it may carry overrides besides the usual keys.
    if (j.contains("template")) {
        static const std::set<std::string_view> allowed{"template", "name",      "anchor",     "tag",
                                                        "layer",    "active",    "position",   "rotation",
                                                        "scale",    "overrides", "components", "children"};
        return addInstance(j, ptr, parent, "template", allowed);
    }
    if (!j.contains("name") || !j["name"].is_string()) {
        error(ptr, j.contains("name") ? "\"name\" wants a string" : "an object needs a \"name\"");
        return -1;
    }
    // Asked before anything is added, so an object past a limit leaves no trace in the prototype.
    if (!fits(1, parent, 1, ptr, "")) return -1;
    ProtoObject o;
    o.parent = parent;
    // The object's own keys are read first, whatever their place in the file. Components and
    // children have to wait until the object is in the prototype, because they refer to it by its
    // index.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (kObjectKeys.count(it.key())) readObjectKey(o, it.key(), it.value(), ptr + "/" + pointerToken(it.key()));
    const int index = prototype_.addObject(std::move(o));
    addParts(index, j, ptr, {});
    return index;
}

// Handles the keys of a plain object that addObject did not read. What is neither a part, an
// object key nor in skip is an error, so a misspelt key does not pass unnoticed.
void FileCompiler::addParts(int object, const json& j, const std::string& ptr, const std::set<std::string_view>& skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = ptr + "/" + pointerToken(it.key());
        if (it.key() == "components") addComponents(object, it.value(), at);
        else if (it.key() == "children") addChildren(object, it.value(), at);
        else if (!kObjectKeys.count(it.key()) && !skip.count(it.key())) error(at, "unknown key " + inQuotes(it.key()));
    }
}

void FileCompiler::addChildren(int object, const json& children, const std::string& ptr) {
    if (!children.is_array()) {
        error(ptr, "wants an array of objects, not " + describe(children));
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::size_t before = loader_.errorCount();
        // The failed child is noted under the name it would have had. A path that goes through it
        // later is then counted under this error and not reported as a second one. The loop goes
        // on with the next child.
        if (addObject(children[i], ptr + "/" + std::to_string(i), object) < 0)
            markIncomplete(object, declaredName(loader_, children[i]), causeSince(before));
    }
}

void FileCompiler::addComponents(int object, const json& list, const std::string& ptr) {
    if (!list.is_array()) {
        error(ptr, "wants an array of components, not " + describe(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        const std::string at = ptr + "/" + std::to_string(i);
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
            // Marked before the error is added, so the current count is the index that the error
            // gets. The class is unknown, hence the bare "#", which incompleteCause accepts for
            // any class.
            markIncomplete(object, "#", loader_.errorCount());
            error(at, "a component wants a \"class\"");
            continue;
        }
        const ComponentClass* cls = loader_.registry().find(c["class"].get<std::string>());
        if (!cls) {
            // Marked under the class name as written, so a reference to this component is folded
            // under the error about to be added.
            markIncomplete(object, "#" + c["class"].get<std::string>(), loader_.errorCount());
            error(at + "/class", "unknown class " + describe(c["class"]));
            continue;
        }
        const int component = prototype_.addComponent(object, cls);
        // The class has just been used and is not a field.
        static const std::set<std::string_view> skip{"class"};
        readFields(component, c, at, skip);
    }
}

void FileCompiler::readFields(int component, const json& j, const std::string& ptr,
                              const std::set<std::string_view>& skip) {
    // The reference stays valid through the loop because nothing in it adds a component. Code that
    // does so here would have to look c up again by its index.
    ProtoComponent& c = prototype_.components[component];
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skip.count(it.key())) continue;
        const std::string at = ptr + "/" + pointerToken(it.key());
        // Enabled belongs to the component itself and not to its field table. It cannot refer to
        // another object, so it is read at once.
        if (it.key() == "enabled") {
            JsonReader(*this, it.value(), at, c.object).readBool(c.enabled);
            continue;
        }
        int f = c.cls->fields().indexOf(it.key());
        if (f < 0) {
            error(at, c.cls->name() + " has no field " + inQuotes(it.key()));
            continue;
        }
        // Some fields are in the table for the running class alone. A file that sets one is
        // refused, with a reason other than the one for an unknown name.
        if (c.cls->fields().fields()[f].hints.state) {
            error(at, c.cls->name() + "." + it.key() + " " + kStateReason);
            continue;
        }
        // Only queued, because the value may name an object that stands further down in the file.
        // The address of the value is kept, not a copy.
        pending_.push_back({component, static_cast<std::uint32_t>(f), &it.value(), at});
    }
}

int FileCompiler::addInstance(const json& j, const std::string& ptr, int parent, const char* templateKey,
                              const std::set<std::string_view>& allowed) {
    // The callers have made sure that the key is present; looking up an absent key in a const
    // document is not allowed.
    if (!j[templateKey].is_string()) {
        error(ptr + "/" + templateKey, "wants a template name, not " + describe(j[templateKey]));
        return -1;
    }
    // Kept to tell a failure that was reported just now from one that was reported when the
    // template was compiled earlier.
    const std::size_t before = loader_.errorCount();
    // This may compile the template right here, in the middle of the present file. The errors of
    // that go to the same list, under the template's own file name.
    const Prototype* t = loader_.templatePrototype(j[templateKey].get<std::string>(), file_, ptr + "/" + templateKey);
    if (!t) {
        // A template that failed before says nothing here: what depends on it is folded under its error.
        lastTemplateCause_ =
            loader_.errorCount() > before ? before : loader_.templateCause(j[templateKey].get<std::string>());
        // Set by hand, because the error came in through the loader and not through error() of
        // this compiler.
        failed_ = true;
        if (!firstCause_) firstCause_ = lastTemplateCause_;
    }
    // The keys are checked even when the template has failed, so these errors show up in the same
    // load. Only after that does a failed template end the call.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) error(ptr + "/" + pointerToken(it.key()), "unknown key " + inQuotes(it.key()));
    if (!t) return -1;
    const std::string part = j[templateKey].get<std::string>();
    // The depth of the template's deepest object decides whether the instance fits: a template 4
    // levels deep under a parent at depth 10 reaches 14.
    int height = 0;
    for (const ProtoObject& o : t->objects) height = std::max(height, o.depth);
    if (!fits(t->objects.size(), parent, height, ptr, part)) return -1;
    // Among instances of equal size the first one stays.
    if (t->objects.size() > largestSize_) {
        largestSize_ = t->objects.size();
        largestPart_ = part;
    }
    // The template's objects are added at the end, from index root on, so the loop below meets
    // only those of this instance.
    const int root = prototype_.append(*t, parent);
    // The base of a template is the template itself: its anchors are the file's.
    if (scopeOf(root) < 0)
        for (std::size_t o = root; o < prototype_.objects.size(); ++o)
            if (prototype_.objects[o].anchorScope == root) prototype_.objects[o].anchorScope = -1;
    // The keys act in the order of the file. Overrides written after "children" can reach the
    // children added here, while overrides written before them look for paths that do not exist
    // yet.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = ptr + "/" + pointerToken(it.key());
        if (kObjectKeys.count(it.key())) readObjectKey(prototype_.objects[root], it.key(), it.value(), at);
        else if (it.key() == "overrides") applyOverrides(root, it.value(), at);
        else if (it.key() == "components") addComponents(root, it.value(), at);
        else if (it.key() == "children") addChildren(root, it.value(), at);
    }
    return root;
}

// Checks both limits before anything is added. The first time one is passed, the error is reported
// and full_ is set; from then on the answer is false without another message, so a huge file gives
// one error and not thousands.
bool FileCompiler::fits(std::size_t more, int parent, int deeper, const std::string& ptr, const std::string& part) {
    if (full_) return false;
    // Without a parent the count starts at 0, so a plain root object is at depth 1 and an object
    // at depth 64 is the last that fits.
    const int depth = (parent < 0 ? 0 : prototype_.objects[parent].depth) + deeper;
    std::string chain = loader_.compilingName();
    // The chain shows where the size comes from: first the template being compiled, then the
    // instance that did not fit, then the largest instance inside that one, and so on.
    if (!part.empty()) chain += (chain.empty() ? "" : " -> ") + loader_.largestChain(part);
    const std::string by = chain.empty() ? "" : " (" + chain + ")";
    // Reaching exactly 20000 objects is still allowed.
    if (prototype_.objects.size() + more > kMaxObjects)
        error(ptr, "too many objects: the " + std::string(isTemplate_ ? "template" : "scene") +
                       " expands to more than " + std::to_string(kMaxObjects) + by);
    else if (depth > kMaxObjectDepth)
        error(ptr, "too deeply nested: objects more than " + std::to_string(kMaxObjectDepth) + " levels deep" + by);
    else return true;
    full_ = true;
    return false;
}

void FileCompiler::applyOverrides(int root, const json& overrides, const std::string& ptr) {
    if (!overrides.is_object()) {
        error(ptr, "wants an object of paths, not " + describe(overrides));
        return;
    }
    // The entries are applied one after the other in file order, and a bad one is reported and
    // passed over.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string at = ptr + "/" + pointerToken(it.key());
        std::string why;
        // Resolved now and not with the values, so a path can only reach objects that are already
        // below root.
        const int object = resolveBelow(root, it.key(), why);
        if (object < 0) {
            referenceFailed(at, why);
            continue;
        }
        if (!it.value().is_object()) {
            error(at, "wants an object of keys and classes, not " + describe(it.value()));
            continue;
        }
        // Each key is tried as an object key, then as one of the two lists of parts, and only then
        // as a class, whose "#n" is cut off for the lookup. A class that shared its name with an
        // object key could therefore not be overridden.
        for (auto k = it.value().begin(); k != it.value().end(); ++k) {
            const std::string kat = at + "/" + pointerToken(k.key());
            if (kObjectKeys.count(k.key())) {
                readObjectKey(prototype_.objects[object], k.key(), k.value(), kat);
            } else if (k.key() == "components") {
                addComponents(object, k.value(), kat);
            } else if (k.key() == "children") {
                addChildren(object, k.value(), kat);
            } else if (!loader_.registry().find(k.key().substr(0, k.key().find('#')))) {
                error(kat, "unknown key or class " + inQuotes(k.key()));
            } else if (!k.value().is_object()) {
                error(kat, "wants an object of fields, not " + describe(k.value()));
            } else {
                // The component by the rule a component reference follows: "Class" or "Class#n".
                json ref{{"component", k.key()}};
                Slot component = -1;
                // The reference is made up for this one lookup and may go away afterwards: finder
                // keeps only the slot it found. The values queued by readFields point into the
                // overrides object itself, which lives on.
                JsonReader finder(*this, ref, kat, object);
                if (finder.readComponent([](const ComponentClass&) { return true; }, "", component))
                    readFields(component, k.value(), kat, {});
            }
        }
    }
}

// The second half of a file's compile, to be run once its objects and components are all in place.
// A value that fails is reported and left unset, and the others are still tried.
void FileCompiler::compileValues() {
    // The order of the queue is kept, so an override, queued after the template's own value for
    // the same field, is set after it.
    for (const Pending& p : pending_) {
        ProtoComponent& c = prototype_.components[p.component];
        // The holder is the object of the component, so "." and a missing "on" are read from where
        // the value will be used.
        JsonReader r(*this, *p.value, p.pointer, c.object);
        FieldApply apply;
        const FieldTable::Field& field = c.cls->fields().fields()[p.field];
        if (field.compile(r, apply) && inRange(*this, *p.value, field.hints, p.pointer)) {
            ProtoValue v{.field = p.field, .apply = std::move(apply)};
            // The prefix "/--set" is the pointer that compileTemplate gives to its overrides. Such
            // values get that origin and not the file's name.
            v.origin = p.pointer.starts_with("/--set") ? setOrigin() : origin_;
            c.set(std::move(v));
        }
    }
    // Drops the pointers into the documents, and lets a later call start from an empty queue.
    pending_.clear();
}

int FileCompiler::anchored(std::string_view name, int scope, std::string& why, std::string_view shown) const {
    // Goes through all objects and does not stop at the first match, since a second one makes the
    // name ambiguous. The first index is kept, and it is used only when the count is 1.
    int found = -1, count = 0;
    for (std::size_t i = 0; i < prototype_.objects.size(); ++i) {
        const ProtoObject& o = prototype_.objects[i];
        if (o.anchorScope == scope && o.anchor == name && count++ == 0) found = static_cast<int>(i);
    }
    if (count == 1) return found;
    const std::string where = scope < 0 ? "the file" : inQuotes(prototype_.objects[scope].name);
    why = inQuotes(shown) +
          (count == 0 ? " names nothing: " + where + " has no anchor "
                      : " is ambiguous: " + where + " has more than one anchor ") +
          inQuotes(name);
    // Anything of the file that failed may have held it.
    if (count == 0)
        for (const auto& [part, cause] : incomplete_)
            if (scope < 0 || (part.first >= 0 && within(part.first, scope))) {
                // One likely cause is enough, so the first in the order of the map is taken. For
                // the anchors of an instance, only parts lost at or below its root qualify; for
                // those of the file, any lost part does.
                setLookupCause(cause);
                break;
            }
    return -1;
}

// Follows a path one segment at a time. From an object with the child Body, the path Body/Arm
// moves to Body and then to its child Arm. An empty path gives the starting object, and a slash at
// the end changes nothing.
int FileCompiler::resolveBelow(int from, std::string_view path, std::string& why, std::string_view shown) const {
    if (shown.empty()) shown = path;
    setLookupCause(std::nullopt);
    int at = from;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment.starts_with('@')) {
            // The object reached so far chooses the scope: right after the root of an instance,
            // "@name" looks only among the anchors of that instance. The jump may land at any
            // depth, and the rest of the path goes on from there.
            at = anchored(segment.substr(1), scopeOf(at), why, shown);
            if (at < 0) return -1;
            start = end + 1;
            continue;
        }
        int found = -1, count = 0;
        for (int child : prototype_.objects[at].children)
            if (prototype_.objects[child].name == segment) {
                if (count++ == 0) found = child;
            }
        // Siblings may share a name. Taking the first would let a reference change its target when
        // children are reordered, so two matches are an error.
        if (count != 1) {
            why = inQuotes(shown) + (count == 0 ? " names nothing: " : " is ambiguous: ") +
                  inQuotes(prototype_.objects[at].name) +
                  (count == 0 ? " has no child " : " has more than one child ") + inQuotes(segment);
            // Only a name that was not found can be the result of an earlier failure; an ambiguous
            // one is a mistake of its own.
            if (count == 0) setLookupCause(incompleteCause(at, std::string(segment)));
            return -1;
        }
        at = found;
        start = end + 1;
    }
    return at;
}

int FileCompiler::resolve(std::string_view path, int holder, std::string& why) const {
    setLookupCause(std::nullopt);
    // Needs a real holder, since the climb starts at that object.
    if (path == ".") return rootOf(holder);
    // A template has one root, object 0, and its paths leave out the name of that root.
    if (isTemplate_) return resolveBelow(0, path, why);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    int found = -1, count = 0;
    // In a scene the first segment is either an anchor of the file or the name of a root object.
    if (first.starts_with('@')) {
        found = anchored(first.substr(1), -1, why, path);
        if (found < 0) return -1;
    } else {
        // A scene may have several roots, and they are found by having no parent. As with
        // children, two roots of one name make the path ambiguous.
        for (std::size_t i = 0; i < prototype_.objects.size(); ++i)
            if (prototype_.objects[i].parent < 0 && prototype_.objects[i].name == first) {
                if (count++ == 0) found = static_cast<int>(i);
            }
        if (count != 1) {
            why = inQuotes(path) +
                  (count == 0 ? " names nothing: no root object " : " is ambiguous: more than one root object ") +
                  inQuotes(first);
            if (count == 0) setLookupCause(incompleteCause(-1, std::string(first)));
            return -1;
        }
    }
    // A path of one segment is the root itself. Otherwise the part behind the slash is followed
    // from there, and the full path goes along so that an error shows what the file says.
    return slash == std::string_view::npos ? found : resolveBelow(found, path.substr(slash + 1), why, path);
}

// --- Loader --------------------------------------------------------------------

bool Loader::parse(const fs::path& path, const std::string& file, json& out) {
    // Opened as binary, so the text is the file's bytes without any change of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error(file, "", "cannot be read");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error(file, "", "cannot be read");
        return false;
    }
    JsonProblem problem;
    if (!readContentJson(buffer.str(), out, problem)) {
        error(file, problem.pointer, problem.reason);
        return false;
    }
    // The callers look up keys by name, which needs an object at the top of the file.
    if (!out.is_object()) {
        error(file, "", "wants a JSON object, not " + describe(out));
        return false;
    }
    return true;
}

// A content file is a regular file (or a link to one) of a sane size: a
// folder, a pipe or a device under a file's name would hang or fail the read.
bool Loader::readable(const fs::path& path, const std::string& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, which may also be set for a link without a target and would give a vaguer
    // reason. The status follows links, and the name itself was found in the listing.
    if (status.type() == fs::file_type::not_found) return error(file, "", "is a link to nothing"), false;
    if (ec) return error(file, "", "cannot be read: " + ec.message()), false;
    if (status.type() == fs::file_type::directory) return error(file, "", "is a directory, not a file"), false;
    if (status.type() != fs::file_type::regular) return error(file, "", "is not a regular file"), false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return error(file, "", "cannot be read: " + ec.message()), false;
    // A file of exactly the limit is still read. The size is tested before the read, so that a
    // huge file is not first taken into memory.
    if (size > kMaxFileBytes)
        return error(file, "",
                     "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB, more than a content file holds"),
               false;
    return true;
}

// Gives false only when there is nothing to go on with: no directory, a listing that failed, or no
// JSON file at all. A single bad file is reported and passed over, so that one load shows the
// errors of the others as well.
bool Loader::readFiles() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
        error(dir_.string(), "", "is not a directory");
        return false;
    }
    std::vector<fs::path> files;
    // The form with ec reports a folder that cannot be read through ec and does not throw. The
    // loop ends on it, and the test below turns it into an error.
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        error(dir_.string(), "", "cannot be listed: " + ec.message());
        return false;
    }
    // Sorted, so the same files load in the same order everywhere.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        // The path is relative to the content directory and written with forward slashes on every
        // platform, so the tests for "templates/" and "scenes/" and the names made from it are the
        // same everywhere.
        const std::string file = path.lexically_relative(dir_).generic_string();
        const std::string stem = fs::path(file).replace_extension().generic_string();
        // A search backwards from position 0 can match only at the very start, so this asks
        // whether the path begins with that folder.
        const bool isTemplate = file.rfind("templates/", 0) == 0;
        const bool isScene = file.rfind("scenes/", 0) == 0;
        if (file != "assets.json" && !isTemplate && !isScene) {
            error(file, "", "is not a content file: content is assets.json, templates/ and scenes/");
            continue;
        }
        if (!readable(path, file)) continue;
        json doc;
        if (!parse(path, file, doc)) continue;
        if (file == "assets.json") assets_ = Source{file, std::move(doc)};
        else if (isScene) scenes_.push_back({file, std::move(doc)});
        else templates_[stem.substr(std::string("templates/").size())].source = {file, std::move(doc)};
    }
    // Reported only when nothing of that name is there. A file that exists but could not be read
    // or parsed has its own error already; symlink_status does not follow links, so a broken link
    // counts as existing too.
    if (!assets_ && fs::symlink_status(dir_ / "assets.json", ec).type() == fs::file_type::not_found)
        error("assets.json", "", "missing file");
    // The absent assets.json has been reported by now, so run() does not fail without a message.
    if (files.empty()) return false;
    return true;
}

void Loader::readAssets(const Source& s) {
    static const std::set<std::string_view> kinds{"animations", "sounds", "textures"};
    for (auto it = s.doc.begin(); it != s.doc.end(); ++it) {
        const std::string at = "/" + pointerToken(it.key());
        if (!kinds.count(it.key())) {
            error(s.file, at, "unknown key " + inQuotes(it.key()) + ": assets are animations, sounds and textures");
            continue;
        }
        if (!it.value().is_object()) {
            error(s.file, at, "wants an object of assets by name, not " + describe(it.value()));
            continue;
        }
        for (auto a = it.value().begin(); a != it.value().end(); ++a) {
            const std::string aat = at + "/" + pointerToken(a.key());
            const json& v = a.value();
            if (!v.is_object()) {
                error(s.file, aat, "wants an object, not " + describe(v));
                continue;
            }
            // Reads an optional number. An absent key is fine and leaves out at its default, while
            // a negative number, another kind of value, or a fraction where a whole number is
            // wanted is reported.
            auto number = [&](const char* key, bool whole, double& out) {
                if (!v.contains(key)) return true;
                const json& n = v[key];
                if (!n.is_number() || n.get<double>() < 0 || (whole && !n.is_number_integer())) {
                    error(s.file, aat + "/" + key,
                          std::string("wants ") + (whole ? "a whole number" : "a number") + " of at least 0, not " +
                              describe(n));
                    return false;
                }
                out = n.get<double>();
                return true;
            };
            std::set<std::string_view> keys;
            double length = 0, width = 0, height = 0;
            bool ok = true;
            if (it.key() == "animations") {
                keys = {"length", "wrap"};
                ok = number("length", false, length);
                // An animation that does not say how it wraps plays once.
                Wrap wrap = Wrap::Once;
                if (v.contains("wrap")) {
                    const json& w = v["wrap"];
                    if (w == "Once") wrap = Wrap::Once;
                    else if (w == "Loop") wrap = Wrap::Loop;
                    else if (w == "ClampForever") wrap = Wrap::ClampForever;
                    else
                        ok = (error(s.file, aat + "/wrap", "wants one of Once, Loop, ClampForever, not " + describe(w)),
                              false);
                }
                // An asset with a bad value is not added, but the checks go on to its other keys.
                if (ok) library_->animations[a.key()] = makeAnimation(a.key(), static_cast<float>(length), wrap);
            } else if (it.key() == "sounds") {
                keys = {"length"};
                ok = number("length", false, length);
                if (ok) library_->sounds[a.key()] = makeSound(a.key(), static_cast<float>(length));
            } else {
                keys = {"width", "height"};
                // The single & is deliberate: both calls are made even when the first fails, so a
                // bad width does not hide a bad height.
                ok = number("width", true, width) & number("height", true, height);
                Texture t;
                t.name = a.key();
                t.width = static_cast<int>(width);
                t.height = static_cast<int>(height);
                if (ok) library_->textures[a.key()] = std::make_shared<const Texture>(std::move(t));
            }
            // The keys are compared with the set for this kind of asset: "wrap" is known for an
            // animation and an error for a sound.
            for (auto k = v.begin(); k != v.end(); ++k)
                if (!keys.count(k.key()))
                    error(s.file, aat + "/" + pointerToken(k.key()), "unknown key " + inQuotes(k.key()));
        }
    }
}

const Prototype* Loader::templatePrototype(const std::string& name, const std::string& file,
                                           const std::string& pointer) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        error(file, pointer, "unknown template " + inQuotes(name));
        return nullptr;
    }
    TemplateSource& t = it->second;
    // The template is on the chain of those being compiled, so it contains itself. With x, a and b
    // on the chain and a wanted again, the message reads a -> b -> a; x leads into the cycle but
    // is not part of it.
    if (t.state == TemplateSource::State::Compiling) {
        std::string chain;
        auto from = std::find(compiling_.begin(), compiling_.end(), name);
        for (auto c = from; c != compiling_.end(); ++c) chain += *c + " -> ";
        error(file, pointer, "a cycle of templates: " + chain + name);
        return nullptr;
    }
    if (t.state == TemplateSource::State::Waiting) {
        // With 32 templates open, one more is refused. Its state stays Waiting, so run() can still
        // compile it on its own later and report its errors.
        if (compiling_.size() >= kMaxTemplateChain) {
            std::string chain;
            for (const std::string& c : compiling_) chain += c + " -> ";
            error(file, pointer,
                  "too deeply nested: templates in templates more than " + std::to_string(kMaxTemplateChain) +
                      " deep (" + chain + name + ")");
            return nullptr;
        }
        compileTemplate(t);
    }
    // Null for a template that was compiled before and failed. Nothing is reported in that case,
    // and the caller has to look up the cause with templateCause.
    return t.prototype.get();
}

// The path below the root of the first object, in creation order, that
// holds a component of that class: a gun's tuning sits on a child of its
// pivot. The root ("") when none does, so the override says what is missing.
std::string pathToClass(const Prototype& p, const std::string& className) {
    for (std::size_t i = 0; i < p.objects.size(); ++i) {
        const ProtoObject& o = p.objects[i];
        const bool holds = std::any_of(o.components.begin(), o.components.end(),
                                       [&](int c) { return p.components[c].cls->name() == className; });
        if (!holds) continue;
        // Built from the object upwards by putting each name in front. The loop stops at the root,
        // whose name is left out: an object Gun below Pivot below the root gives Pivot/Gun.
        std::string path;
        for (int at = static_cast<int>(i); p.objects[at].parent >= 0; at = p.objects[at].parent)
            path = p.objects[at].name + (path.empty() ? "" : "/") + path;
        return path;
    }
    return "";
}

void Loader::compileTemplate(TemplateSource& t) {
    // The first 10 characters are "templates/". What is left without its extension is the name
    // under which readFiles stored the template.
    const std::string name = fs::path(t.source.file).replace_extension().generic_string().substr(10);
    // The state and the chain are set before anything is compiled, because instances inside this
    // template ask for others at once and must find it marked.
    t.state = TemplateSource::State::Compiling;
    compiling_.push_back(name);
    const std::size_t errorsBefore = errors_.size();
    FileCompiler fc(*this, t.source.file, true);
    const json& doc = t.source.doc;
    // Equal answers mean that both keys are present or neither is, and both cases are wrong.
    if (doc.contains("object") == doc.contains("base")) {
        error(t.source.file, "", "a template wants either \"object\" or \"base\"");
    } else if (doc.contains("object")) {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "object")
                error(t.source.file, "/" + pointerToken(it.key()), "unknown key " + inQuotes(it.key()));
        fc.addObject(doc["object"], "/object", -1);
    } else {
        static const std::set<std::string_view> allowed{"base",  "name",      "anchor",     "tag",
                                                        "layer", "active",    "position",   "rotation",
                                                        "scale", "overrides", "components", "children"};
        // A derived template is compiled as an instance of its base without a parent, so the
        // document itself takes the keys an instance may have.
        fc.addInstance(doc, "", -1, "base", allowed);
    }
    // After the file's own values, so they replace them, and before its
    // derived templates and the scenes copy it, so theirs still win.
    for (const TemplateOverride& o : overrides_) {
        // When the root could not be made there is nothing to apply an override to, and the reason
        // has been reported already.
        if (o.templateName != name || fc.prototype().objects.empty()) continue;
        // The text is read as JSON where it can be, so 5 becomes a number and true a boolean.
        // Anything else, such as a bare word, is taken as a string, which saves the quotes.
        json value = json::parse(o.valueText, nullptr, false, true);
        if (value.is_discarded()) value = json(o.valueText);
        // The document is stored in overrideDocs_ because the queued values point into it until
        // compileValues runs. A deque does not move its elements when one is added at the end, so
        // documents stored earlier stay in place too.
        const json& set = overrideDocs_.emplace_back(
            json{{pathToClass(fc.prototype(), o.className), {{o.className, {{o.field, std::move(value)}}}}}});
        fc.applyOverrides(0, set, "/--set");
    }
    fc.compileValues();
    // Noted even when the template failed; only the text of later limit errors uses it.
    noteLargestPart(name, fc.largestPart());
    compiling_.pop_back();
    t.state = TemplateSource::State::Done;
    // Errors reported through the loader do not set the compiler's own flag. The first of them has
    // the index errorsBefore, the number of errors when this compile began.
    t.cause = fc.failed() ? fc.firstCause() : errorsBefore;
    // The prototype is kept only when neither this file nor a template compiled on its behalf has
    // reported anything. Otherwise it stays null, which is how others see that the template
    // failed.
    if (!fc.failed() && errors_.size() == errorsBefore && !fc.prototype().objects.empty()) {
        t.prototype = std::make_shared<Prototype>(std::move(fc.prototype()));
        // The compiled components point at the registry's classes, so the prototype holds a share
        // in them.
        t.prototype->classes = registry_.classesOwner();
    }
}

// Checks the scene's own keys, compiles its objects and adds the result to the library. Faulty
// keys set ok to false without ending the call, so that errors in the objects are reported in the
// same load.
void Loader::compileScene(const Source& s) {
    FileCompiler fc(*this, s.file, false);
    Content::Library::Scene scene;
    bool ok = true;
    for (auto it = s.doc.begin(); it != s.doc.end(); ++it)
        if (it.key() != "name" && it.key() != "index" && it.key() != "objects")
            ok = (error(s.file, "/" + pointerToken(it.key()), "unknown key " + inQuotes(it.key())), false);
    if (!s.doc.contains("name") || !s.doc["name"].is_string())
        ok = (error(s.file, "/name", "a scene wants a \"name\" string"), false);
    else scene.name = s.doc["name"].get<std::string>();
    if (!s.doc.contains("index") || !s.doc["index"].is_number_integer() || s.doc["index"].get<std::int64_t>() < 0)
        ok = (error(s.file, "/index", "a scene wants an \"index\", a whole number of at least 0"), false);
    else scene.index = s.doc["index"].get<int>();
    if (s.doc.contains("objects")) {
        const json& objects = s.doc["objects"];
        if (!objects.is_array()) {
            ok = (error(s.file, "/objects", "wants an array of objects, not " + describe(objects)), false);
        } else {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                // The count before the object lets noteRootFailed find the error that lost this
                // root, so later paths to it are folded under that error.
                const std::size_t before = errors_.size();
                if (fc.addObject(objects[i], "/objects/" + std::to_string(i), -1) < 0)
                    fc.noteRootFailed(objects[i], before);
            }
        }
    }
    // Run even when some object failed, to report the bad values of the others as well.
    fc.compileValues();
    if (!ok || fc.failed()) return;
    // Two scenes may share neither index nor name. The scene is still added after such an error,
    // but the error alone makes run() give no library.
    for (const auto& other : library_->scenes) {
        if (other.index == scene.index)
            error(s.file, "/index",
                  "scene index " + std::to_string(scene.index) + " is taken by " + inQuotes(other.name));
        if (other.name == scene.name) error(s.file, "/name", "scene name " + inQuotes(scene.name) + " is taken");
    }
    scene.prototype = std::make_shared<Prototype>(std::move(fc.prototype()));
    scene.prototype->classes = registry_.classesOwner();
    library_->scenes.push_back(std::move(scene));
}

// The name an object entry of a file declares: its own, or its template's root's.
std::string declaredName(const Loader& loader, const json& j, int depth) {
    if (!j.is_object()) return "";
    if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
    // Only an entry without a name of its own takes that of its template's root.
    if (j.contains("template") && j["template"].is_string())
        return loader.rootNameOf(j["template"].get<std::string>(), depth + 1);
    return "";
}

std::string Loader::rootNameOf(const std::string& name, int depth) const {
    auto it = templates_.find(name);
    // The limit on depth is what ends a cycle here: a template that names itself as base would
    // otherwise be followed for ever. The chain checks of templatePrototype do not apply, since
    // this reads the plain documents.
    if (it == templates_.end() || depth > static_cast<int>(kMaxTemplateChain)) return "";
    const json& doc = it->second.source.doc;
    if (doc.contains("object")) return declaredName(*this, doc["object"], depth);
    // A derived template may rename its root, so its own name comes before that of its base.
    if (doc.contains("name") && doc["name"].is_string()) return doc["name"].get<std::string>();
    return doc.contains("base") && doc["base"].is_string() ? rootNameOf(doc["base"].get<std::string>(), depth + 1) : "";
}

void Loader::foldFollowOns() {
    // Runs after all files are compiled, when the counts are final. The text is added to the
    // reason of the original error, and the list keeps its length and order.
    for (const auto& [cause, n] : dependents_)
        if (cause < errors_.size())
            errors_[cause].reason += " (and " + std::to_string(n) +
                                     (n == 1 ? " reference that depends" : " references that depend") + " on it)";
}

std::shared_ptr<Content::Library> Loader::run() {
    // Anything that stops the reading has been reported by readFiles.
    if (!readFiles()) return nullptr;
    if (assets_) readAssets(*assets_);
    for (const TemplateOverride& o : overrides_)
        if (!templates_.count(o.templateName)) error("--set", "", "unknown template " + inQuotes(o.templateName));
    // Every template has its handle before any file is compiled, so fields may name any of them.
    for (auto& [name, t] : templates_) {
        t.cell = std::make_shared<TemplateCell>();
        // The handle holds a share in the cell, so it works after the loader is gone. It reads the
        // prototype only when it builds, which lets it be given out before the template is
        // compiled.
        library_->templates[name] =
            Template(name, [cell = t.cell](Engine& e) -> SceneObject& { return *cell->prototype->build(e); });
    }
    // A template that was needed by an earlier one has been compiled inside it and is no longer
    // Waiting.
    for (auto& [name, t] : templates_)
        if (t.state == TemplateSource::State::Waiting) compileTemplate(t);
    // The templates are all done by now, so scenes only copy from them.
    for (const Source& s : scenes_) compileScene(s);
    foldFollowOns();
    // The code below reads each template's prototype without a test. That is allowed because a
    // template without one has left an error, and any error ends the load here.
    if (!errors_.empty()) return nullptr;
    Content::Counts& counts = library_->counts;
    for (auto& [name, t] : templates_) {
        // From here on the template's handle can build.
        t.cell->prototype = t.prototype;
        library_->templatePrototypes[name] = t.prototype;
        // Counts the objects of each template with those of the instances inside it, so a part
        // used in several templates is counted in each.
        counts.objects += static_cast<int>(t.prototype->objects.size());
    }
    counts.templates = static_cast<int>(templates_.size());
    // The files were read in order of their paths; the library promises the order of the build
    // index.
    std::sort(library_->scenes.begin(), library_->scenes.end(),
              [](const auto& a, const auto& b) { return a.index < b.index; });
    for (const auto& s : library_->scenes) counts.objects += static_cast<int>(s.prototype->objects.size());
    counts.scenes = static_cast<int>(library_->scenes.size());
    return library_;
}

}  // namespace

// --- Content -----------------------------------------------------------------------

Content::Content() = default;
Content::~Content() = default;
Content::Content(Content&&) noexcept = default;
Content& Content::operator=(Content&&) noexcept = default;

Content Content::load(const fs::path& dir, const ComponentRegistry& registry, std::vector<ContentError>& errors,
                      std::span<const TemplateOverride> overrides) {
    const std::size_t before = errors.size();
    // Collected apart from the caller's list, which may already hold entries: causes are indices
    // from 0, and folding writes to the entries they name.
    std::vector<ContentError> found;
    Content c;
    std::shared_ptr<Content::Library> library;
    try {
        library = Loader(dir, registry, found, overrides).run();
    } catch (const std::exception& e) {
        // The file system or the memory failed under the load: still an error of the content, not a crash.
        found.push_back({dir.string(), "", std::string("cannot be loaded: ") + e.what()});
        // Errors found before the exception stay in the list and are handed over with this one.
        library = nullptr;
    }
    errors.insert(errors.end(), found.begin(), found.end());
    // The library is handed out only if this load added no error; otherwise the Content stays
    // empty and its find functions give empty results. Errors the caller had before the call do
    // not count.
    if (library && errors.size() == before) c.library_ = std::move(library);
    return c;
}

namespace {
// The map is passed as a pointer to a member, so the same code serves templates, sounds, textures
// and animations. An unknown name and an empty Content both give a default value, which callers
// can test.
template <class Map>
auto findIn(const std::shared_ptr<const Content::Library>& library, Map Content::Library::*map, std::string_view name)
    -> typename Map::mapped_type {
    if (!library) return {};
    auto it = ((*library).*map).find(name);
    return it == ((*library).*map).end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

Template Content::findTemplate(std::string_view name) const { return findIn(library_, &Library::templates, name); }

// For callers that cannot go on without the template: it throws where findTemplate gives an empty
// handle.
Template Content::templateNamed(std::string_view name) const {
    Template t = findTemplate(name);
    if (!t) throw std::out_of_range("no template named " + std::string(name));
    return t;
}

SoundClipRef Content::findSound(std::string_view name) const { return findIn(library_, &Library::sounds, name); }
TextureRef Content::findTexture(std::string_view name) const { return findIn(library_, &Library::textures, name); }
AnimationClipRef Content::findAnimation(std::string_view name) const {
    return findIn(library_, &Library::animations, name);
}

namespace {
// A scene from content has physics and a navigation mesh from its load on,
// whatever its objects use first: the mesh is built from the scene as it
// loads, not from the scene as it is when the first agent arrives.
void buildContentScene(Engine& engine, const Prototype& prototype) {
    engine.part<Physics>();
    engine.part<Navigation>();
    prototype.build(engine);
}
}  // namespace

// Each scene's function holds its own share of the prototype, so the engine can build the scene
// after this Content is gone. An empty Content registers nothing.
void Content::registerScenes(Engine& engine) const {
    if (!library_) return;
    for (const auto& s : library_->scenes)
        engine.registerScene(s.index, s.name,
                             [prototype = s.prototype](Engine& e) { buildContentScene(e, *prototype); });
}

void Content::buildScene(Engine& engine, std::string_view name) const {
    if (library_)
        for (const auto& s : library_->scenes)
            if (s.name == name) {
                buildContentScene(engine, *s.prototype);
                return;
            }
    // Reached for an unknown name and for an empty Content alike.
    throw std::out_of_range("no scene named " + std::string(name));
}

bool Content::hasScene(int index) const {
    return library_ && std::any_of(library_->scenes.begin(), library_->scenes.end(),
                                   [&](const Library::Scene& s) { return s.index == index; });
}

// The prototype belongs to the library, so the pointer must not be kept longer than the Content it
// came from.
const Prototype* Content::templatePrototype(std::string_view name) const {
    if (!library_) return nullptr;
    auto it = library_->templatePrototypes.find(name);
    return it == library_->templatePrototypes.end() ? nullptr : it->second.get();
}

// Null for an unknown name, unlike buildScene, which throws. The library owns the result here too.
const Prototype* Content::scenePrototype(std::string_view name) const {
    if (library_)
        for (const auto& s : library_->scenes)
            if (s.name == name) return s.prototype.get();
    return nullptr;
}

// The names come in the order of the map, which is sorted.
std::vector<std::string> Content::templateNames() const {
    std::vector<std::string> names;
    if (library_)
        for (const auto& [name, t] : library_->templates) names.push_back(name);
    return names;
}

// The names come in the order of the build index and not of the alphabet.
std::vector<std::string> Content::sceneNames() const {
    std::vector<std::string> names;
    if (library_)
        for (const auto& s : library_->scenes) names.push_back(s.name);
    return names;
}

Content::Counts Content::counts() const { return library_ ? library_->counts : Counts{}; }

}  // namespace eng
