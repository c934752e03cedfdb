/*
 * Builds a template or a scene in a throwaway engine and prints one of its objects as JSON, with
 * comments that tell where the field values came from. dumpBuilt leads: it builds under an
 * inactive holder, lets Dumper pair the built objects with their compiled counterparts, picks the
 * object to print and has it written before the engine goes. For each field a JsonValue receives
 * the value, and References turns pointers into paths from the printed root. Pointers that leave
 * that root become null and are gathered in References::outside for the field's comment.
 */
#include "app/dump_command.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/content_option.h"
#include "app/options.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_json.h"
#include "engine/content/content_loader.h"
#include "engine/content/content_prototype.h"
#include "engine/scene/engine.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;

// The shortest text that reads back as the same float.
json floatJson(float f) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, f == 0 ? 0.f : f);
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Where references of the printed object point: paths from its root.
class References {
public:
    // Anchors are given out once, here, for the whole tree below the root, so the tree must not
    // change while this object is in use.
    explicit References(const eng::SceneObject& root) : root_(root) { noteAmbiguous(root); }

    // The path from the root ("." for the root itself), or empty when `o` lies outside it.
    std::optional<std::string> path(const eng::SceneObject& o) const {
        // Climbs from `o`, putting names in front, until it meets the root or an anchored object.
        // For B inside A inside the root that gives B, then A/B; if A has the anchor dump-1, the
        // result is @dump-1/B. An object without a parent ends the climb before the loop would
        // step to a null one.
        std::string path;
        for (const eng::SceneObject* at = &o;; at = &at->transform().parent()->object()) {
            if (at == &root_) return path.empty() ? "." : path;
            if (auto a = anchors_.find(at); a != anchors_.end())
                return "@" + a->second + (path.empty() ? "" : "/" + path);
            if (!at->transform().parent()) return std::nullopt;
            path = at->name() + (path.empty() ? "" : "/" + path);
        }
    }
    // The full path of an object outside the printed one, for a comment.
    static std::string fullPath(const eng::SceneObject& o) {
        // The topmost ancestor is left out, because the loop stops at a transform without a
        // parent. For objects built by dumpBuilt that is its holder, which belongs to no content
        // file.
        std::string path = o.name();
        for (const eng::Transform* t = o.transform().parent(); t && t->parent(); t = t->parent())
            path = t->object().name() + "/" + path;
        return path;
    }
    const std::string* anchorOf(const eng::SceneObject& o) const {
        auto a = anchors_.find(&o);
        return a == anchors_.end() ? nullptr : &a->second;
    }
    // Targets outside the printed object met while writing a field: its comment names them.
    mutable std::vector<std::string> outside;
    // Each component as a reference names it on its object: "Class", or "Class#n" for the n-th of its class.
    std::map<const eng::Component*, std::string> componentNames;

private:
    // An object that a path cannot name (a sibling shares its name, or the
    // name holds "/" or reads as an anchor) is reached by an anchor.
    void noteAmbiguous(const eng::SceneObject& o) {
        // The root itself gets no anchor, since path() writes it as "."; a child with that name
        // does, which keeps the two apart.
        const eng::Transform& t = o.transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            const eng::SceneObject& c = t.child(i).object();
            int same = 0;
            // The count includes the child itself, so 1 means the name is unique. Two siblings
            // named Wheel both get an anchor, dump-1 and dump-2 if they are the first found and
            // nothing below them needs one.
            for (std::size_t j = 0; j < t.childCount(); ++j) same += t.child(j).object().name() == c.name();
            const std::string& n = c.name();
            if (same > 1 || n.find('/') != std::string::npos || n.starts_with('@') || n == "." || n.empty())
                anchors_[&c] = "dump-" + std::to_string(anchors_.size() + 1);
            noteAmbiguous(c);
        }
    }
    const eng::SceneObject& root_;
    std::map<const eng::SceneObject*, std::string> anchors_;
};

// Writes one value as JSON, the way a file sets it.
class JsonValue final : public eng::ValueWriter {
public:
    // `out` is the slot the caller wants filled; it and `refs` must outlive the writer.
    JsonValue(const References& refs, json& out) : refs_(refs), out_(out) {}

    void writeInt(std::int64_t v) override { out_ = v; }
    void writeNumber(double v) override { out_ = v; }
    void writeFloat(float v) override { out_ = floatJson(v); }
    void writeBool(bool v) override { out_ = v; }
    void writeString(std::string_view v) override { out_ = std::string(v); }
    void writeFloats(std::span<const float> v) override {
        out_ = json::array();
        for (float f : v) out_.push_back(floatJson(f));
    }
    void writeEnum(std::span<const eng::EnumName> names, std::int64_t v) override {
        // The first name with this value wins. A value that has no name is written as its number.
        for (const eng::EnumName& n : names)
            if (n.value == v) {
                out_ = n.name;
                return;
            }
        out_ = v;
    }
    void writeArray(std::size_t count, const std::function<void(std::size_t, ValueWriter&)>& element) override {
        out_ = json::array();
        for (std::size_t i = 0; i < count; ++i) {
            // A separate value for each element: one that its callback leaves unwritten goes into
            // the array as null.
            json e;
            JsonValue w(refs_, e);
            element(i, w);
            out_.push_back(std::move(e));
        }
    }
    void writeRecord(const eng::FieldTable& table, const void* record) override {
        out_ = json::object();
        for (const eng::FieldTable::Field& f : table.fields()) {
            // Left out here without a trace, whereas Dumper::component gives such fields of the
            // component itself a comment line.
            if (f.hints.state || !f.read) continue;
            // ordered_json keeps its members in a vector, so the reference to this slot holds
            // until the next key is added. The writer is finished with it by then.
            JsonValue w(refs_, out_[f.name]);
            f.read(record, w);
        }
    }
    // A null pointer and one that leaves the printed object both come out as null; at() notes the
    // second kind, so the field's comment can tell them apart.
    void writeObject(const eng::SceneObject* o) override {
        const std::optional<std::string> path = o ? at(*o) : std::nullopt;
        out_ = path ? json{{"object", *path}} : json(nullptr);
    }
    void writeComponent(const eng::Component* c) override {
        const std::optional<std::string> path = c ? at(c->object()) : std::nullopt;
        if (!path) {
            out_ = nullptr;
            return;
        }
        // Dumper::pair must have met the component: the map's at() throws for one it does not
        // hold.
        out_ = json{{"component", refs_.componentNames.at(c)}, {"on", *path}};
    }
    void writeName(const std::string* name) override { out_ = name ? json(*name) : json(nullptr); }
    void writeEvents(const eng::UiEvent& events) override {
        out_ = json::array();
        events.forEachCall([&](const eng::Component* target, eng::Name operation, const eng::UiEventArgument& arg) {
            const std::optional<std::string> path = target ? at(target->object()) : std::nullopt;
            // Drops the call from the list, be it without a target or with one outside the printed
            // object. The second case still shows in the field's comment.
            if (!path) return;
            json call{{"target", {{"object", *path}}}, {"call", operation.str()}};
            switch (arg.kind) {
                // arg.number serves the floating kinds too; the cast makes it an integer, so that
                // 3 is printed and not 3.0.
                case eng::Payload::Kind::Int: call["value"] = static_cast<std::int64_t>(arg.number); break;
                case eng::Payload::Kind::Float:
                case eng::Payload::Kind::Double: call["value"] = arg.number; break;
                case eng::Payload::Kind::String: call["value"] = arg.text; break;
                default: break;
            }
            out_.push_back(std::move(call));
        });
    }

private:
    // Also records the full path of an object that cannot be reached, which is how the writers
    // above report it to Dumper::component.
    std::optional<std::string> at(const eng::SceneObject& o) const {
        std::optional<std::string> path = refs_.path(o);
        if (!path) refs_.outside.push_back(References::fullPath(o));
        return path;
    }
    const References& refs_;
    json& out_;
};

// One line of an object in the printed file: a key and its value, or a comment alone.
struct Entry {
    std::string key;
    std::string value;  // JSON text; empty for a comment line
    std::string comment;
};

// A value as a person writes it: short arrays of plain values on one line.
std::string pretty(const json& v, const std::string& pad) {
    if (!v.is_structured() || v.empty()) return v.dump();
    // Short arrays of plain values, and small objects of them ({"object": "."}), on one line.
    if (std::none_of(v.begin(), v.end(), [](const json& e) { return e.is_structured(); })) {
        std::string line;
        std::size_t i = 0;
        // key() may be called for objects but throws for arrays, hence the test in front of it.
        for (auto it = v.begin(); it != v.end(); ++it, ++i)
            line += (i ? ", " : "") + (v.is_object() ? json(it.key()).dump() + ": " : "") + it.value().dump();
        // Arrays of any length and objects of up to two members qualify if their text stays below
        // 100 characters. Otherwise the line is dropped and the value is written again below, one
        // member to a line.
        if (line.size() < 100 && (v.is_array() || v.size() <= 2))
            return v.is_array() ? "[" + line + "]" : "{" + line + "}";
    }
    std::string s = v.is_array() ? "[\n" : "{\n";
    std::size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i)
        s += pad + "  " + (v.is_object() ? json(it.key()).dump() + ": " : "") + pretty(it.value(), pad + "  ") +
             (i + 1 < v.size() ? ",\n" : "\n");
    return s + pad + (v.is_array() ? "]" : "}");
}

std::string objectText(const std::vector<Entry>& entries, const std::string& pad) {
    // Commas depend on the last entry that has a value, not on the last entry. For value, value,
    // comment, lastValue becomes 1 and entry 0 alone gets a comma, so none is left dangling before
    // the closing brace.
    std::size_t lastValue = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].value.empty()) lastValue = i;
    std::string s = "{\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        s += pad + "  ";
        if (!e.value.empty()) s += json(e.key).dump() + ": " + e.value + (i < lastValue ? "," : "");
        if (!e.comment.empty()) s += (e.value.empty() ? "// " : "  // ") + e.comment;
        s += "\n";
    }
    return s + pad + "}";
}

// Prints the built objects beside their compiled form, which knows where each value came from.
class Dumper {
public:
    // pair() has to run on the roots before dump(), which finds each object's compiled form and
    // the component names in the maps it fills. `proto` is held by reference and must outlive the
    // Dumper.
    Dumper(const eng::Prototype& proto, std::string ownFile, std::map<std::string, std::string> bases)
        : proto_(proto), ownFile_(std::move(ownFile)), bases_(std::move(bases)) {}

    // Pairs built objects with their prototype objects: both keep children in creation order.
    void pair(const eng::SceneObject& o, int index) {
        index_[&o] = index;
        const std::vector<int>& parts = proto_.objects[index].components;
        // Matched by position. Testing both sizes keeps a difference in count from reading past an
        // end; object() later throws if an object it prints has such a difference in its
        // components.
        for (std::size_t k = 0; k < parts.size() && k < o.components().size(); ++k) {
            const eng::ComponentClass* cls = proto_.components[parts[k]].cls;
            int nth = 0;
            // Counts the earlier components of the same class: the first is named by its class
            // alone, the second gets #1, the third #2.
            for (std::size_t j = 0; j < k; ++j) nth += proto_.components[parts[j]].cls == cls;
            componentNames_[o.components()[k].get()] = cls->name() + (nth ? "#" + std::to_string(nth) : "");
        }
        const std::vector<int>& children = proto_.objects[index].children;
        for (std::size_t i = 0; i < children.size() && i < o.transform().childCount(); ++i)
            pair(o.transform().child(i).object(), children[i]);
    }

    std::string dump(const eng::SceneObject& root) {
        // Made anew for each printed root, because paths and anchors are relative to it. The
        // component names cover everything that was paired and are handed over whole.
        References refs(root);
        refs.componentNames = componentNames_;
        std::string body = object(root, refs, "  ");
        return "// As the loader builds it; each field says where its value came from.\n{\n  \"object\": " + body +
               "\n}\n";
    }

private:
    // Tells in a word or two where a value was set. The order of the tests matters: a file that is
    // neither the object's own, nor --set, nor a base is taken to be another template's.
    std::string origin(const std::shared_ptr<const std::string>& file) const {
        if (!file) return "default";
        // A scene's own file is any scene file: one scene holds no other.
        if (*file == ownFile_ || (ownFile_ == "scenes/" && file->starts_with("scenes/"))) return "file";
        if (*file == "--set") return "--set";
        if (auto b = bases_.find(*file); b != bases_.end()) return "base " + b->second;
        std::string name = *file;
        // Cuts "templates/" (10 characters) and ".json" (5). templates/weapons/rifle.json has 28
        // characters, so 28 - 15 = 13 remain: weapons/rifle.
        if (name.starts_with("templates/")) name = name.substr(10, name.size() - 15);
        return "template " + name;
    }

    // An entry's key stands two spaces inside `pad`, so the nested lines of its value are indented
    // from there.
    std::string value(const json& v, const std::string& pad) const { return pretty(v, pad + "  "); }

    // "; null: \"A\", outside this object" for the references a dump cannot keep.
    static std::string outsideNote(const std::vector<std::string>& targets) {
        if (targets.empty()) return "";
        std::string note = "; null: ";
        // Names three targets at most and counts the rest: five give three names and "and 2 more".
        for (std::size_t i = 0; i < targets.size() && i < 3; ++i) note += (i ? ", \"" : "\"") + targets[i] + "\"";
        if (targets.size() > 3) note += " and " + std::to_string(targets.size() - 3) + " more";
        return note + ", outside this object";
    }

    // Writes one object and, by calling itself, its children. `pad` is the indent of the line on
    // which the object's brace opens.
    std::string object(const eng::SceneObject& o, const References& refs, const std::string& pad) {
        std::vector<Entry> entries;
        // Entries made this way have an empty comment: origins are given for the fields of
        // components, not for the object's own properties.
        auto add = [&](std::string key, const json& v) { entries.push_back({std::move(key), value(v, pad), {}}); };
        const eng::Transform& t = o.transform();
        add("name", o.name());
        // Written for objects that a path cannot name, so that the @ references to them elsewhere
        // in the dump have a target.
        if (const std::string* a = refs.anchorOf(o)) add("anchor", *a);
        add("tag", o.tag().str());
        add("layer", o.layer());
        add("active", o.activeSelf());
        auto vec = [](eng::Vec3 v) { return json{floatJson(v.x), floatJson(v.y), floatJson(v.z)}; };
        add("position", vec(t.localPosition()));
        add("rotation", vec(t.localEulerAngles()));
        add("scale", vec(t.localScale()));
        // Throws for an object that pair() did not reach.
        const int index = index_.at(&o);
        const std::vector<int>& protoComponents = proto_.objects[index].components;
        // Building adds exactly the components the file lists, in its order.
        if (o.components().size() != protoComponents.size())
            throw std::logic_error("\"" + o.name() + "\" was built with other components than its file lists");
        if (!protoComponents.empty()) {
            // Joined as text and not as a json value, which could not hold the comments inside the
            // components. The children below are joined the same way for the same reason.
            std::string list = "[\n";
            for (std::size_t i = 0; i < protoComponents.size(); ++i)
                list += pad + "    " +
                        component(*o.components()[i], proto_.components[protoComponents[i]], refs, pad + "    ") +
                        (i + 1 < protoComponents.size() ? "," : "") + "\n";
            entries.push_back({"components", list + pad + "  ]", {}});
        }
        if (t.childCount() > 0) {
            std::string list = "[\n";
            for (std::size_t i = 0; i < t.childCount(); ++i)
                list += pad + "    " + object(t.child(i).object(), refs, pad + "    ") +
                        (i + 1 < t.childCount() ? "," : "") + "\n";
            entries.push_back({"children", list + pad + "  ]", {}});
        }
        return objectText(entries, pad);
    }

    std::string component(const eng::Component& c, const eng::ProtoComponent& p, const References& refs,
                          const std::string& pad) {
        std::vector<Entry> entries;
        entries.push_back({"class", json(p.cls->name()).dump(), {}});
        entries.push_back({"enabled", json(c.enabled()).dump(), {}});
        const auto& fields = p.cls->fields().fields();
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const eng::FieldTable::Field& field = fields[f];
            if (!field.read) {
                // With an empty value, objectText prints the comment alone, so the dump shows that
                // the field exists without giving it a key.
                entries.push_back({field.name, {}, field.name + ": cannot be read back"});
                continue;
            }
            json v;
            JsonValue w(refs, v);
            // Emptied for each field, so that the note names this field's targets and not those of
            // an earlier one.
            refs.outside.clear();
            field.read(&c, w);
            if (field.hints.state) {
                // State goes into a comment too, on one line, and is not among the keys of the
                // printed component.
                entries.push_back({field.name, {}, "state " + field.name + ": " + v.dump()});
                continue;
            }
            // The last value listed for the field decides. A field without one keeps a null
            // origin, which origin() calls "default".
            std::shared_ptr<const std::string> from;
            for (const eng::ProtoValue& pv : p.values)
                if (pv.field == f) from = pv.origin;
            entries.push_back({field.name, value(v, pad), origin(from) + outsideNote(refs.outside)});
        }
        return objectText(entries, pad);
    }

    const eng::Prototype& proto_;
    std::string ownFile_;
    std::map<std::string, std::string> bases_;  // file -> template name, for each base
    std::map<const eng::SceneObject*, int> index_;
    std::map<const eng::Component*, std::string> componentNames_;
};

// The bases a template derives from, by file: read from the files, as the loader follows them.
std::map<std::string, std::string> basesOf(const std::filesystem::path& dir, std::string name) {
    // Holds the bases alone, not the template itself. The keys are written like the file names in
    // the compiled values, because origin() looks them up by those.
    std::map<std::string, std::string> bases;
    while (bases.size() < 64) {
        std::ifstream in(dir / "templates" / (name + ".json"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        json doc;
        eng::JsonProblem problem;
        // The chain ends at a file that does not read as a JSON object or has no "base" text.
        if (!eng::readContentJson(text.str(), doc, problem) || !doc.is_object() || !doc.contains("base") ||
            !doc["base"].is_string())
            break;
        name = doc["base"].get<std::string>();
        bases["templates/" + name + ".json"] = name;
    }
    return bases;
}

// Returns the text of the object that `pick` chooses. If `pick` returns null, the result is
// `missing` as it stands after that call, so `pick` may write the reason there; on success
// `missing` is emptied.
std::string dumpBuilt(const eng::Prototype& proto, const std::string& file, std::map<std::string, std::string> bases,
                      const std::function<const eng::SceneObject*(const eng::SceneObject& holder)>& pick,
                      std::string& missing) {
    // The engine is local, so the built objects and the pointers Dumper holds to them end with
    // this call; the text must be finished before it returns.
    eng::Engine engine;
    // Under an inactive holder no hook runs: the fields stay as the loader set them.
    eng::SceneObject& holder = engine.createObject("dump");
    holder.setActive(false);
    proto.build(engine, &holder.transform());
    Dumper dumper(proto, file, std::move(bases));
    // The holder's children are the prototype objects without a parent, in the same order: `i`
    // runs over all objects while `root` counts just those. Objects further down are reached by
    // pair() itself.
    int root = 0;
    for (std::size_t i = 0; i < proto.objects.size(); ++i)
        if (proto.objects[i].parent < 0 && root < static_cast<int>(holder.transform().childCount()))
            dumper.pair(holder.transform().child(root++).object(), static_cast<int>(i));
    const eng::SceneObject* target = pick(holder);
    if (!target) return missing;
    missing.clear();
    return dumper.dump(*target);
}

// The object at `path` below the holder of a built scene ("Root/Child"); null with `why` when none or more.
const eng::SceneObject* findPath(const eng::SceneObject& holder, const std::string& path, std::string& why) {
    const eng::SceneObject* at = &holder;
    // Takes one segment per round. For Root/Child, 10 characters long, the first '/' is at 4, so
    // the segments are 0 to 4 and 5 to 10; start then becomes 11 and the loop ends. It runs at
    // least once, so the holder itself is never the result.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        const eng::SceneObject* found = nullptr;
        // All matches are counted though the first is kept, so two siblings of one name are
        // refused as ambiguous and not settled by their order.
        int count = 0;
        for (std::size_t i = 0; i < at->transform().childCount(); ++i)
            if (at->transform().child(i).object().name() == segment && count++ == 0)
                found = &at->transform().child(i).object();
        if (count != 1) {
            why =
                "'" + path + "' " + (count == 0 ? "names nothing: " : "is ambiguous: ") +
                (at == &holder ? std::string(count == 0 ? "no root object '" : "more than one root object '")
                               : "'" + at->name() + (count == 0 ? "' has no child '" : "' has more than one child '")) +
                segment + "'";
            return nullptr;
        }
        at = found;
        start = end + 1;
    }
    return at;
}

}  // namespace

std::string dumpTemplate(const eng::Content& content, const std::string& contentDir, const std::string& name) {
    const eng::Prototype* proto = content.templatePrototype(name);
    // runDump tests the name beforehand and answers with exit 2, so this exception is for other
    // callers.
    if (!proto) throw std::out_of_range("no template named " + name);
    std::string missing = "no object";
    return dumpBuilt(
        *proto, "templates/" + name + ".json", basesOf(contentDirectory(contentDir), name),
        [](const eng::SceneObject& holder) { return &holder.transform().child(0).object(); }, missing);
}

int runDump(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::string target, scene, dir;
    OptionParser options("shooter dump");
    options
        .argument(target, "TEMPLATE|PATH", "the template to print, or with --scene the path of an object in that scene")
        .text("--scene", scene, "NAME", "print the object at PATH of the scene NAME (\"Game\") instead");
    addContentOption(options, dir);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // A target is required in both modes; the scene's name alone does not say which object to
    // print.
    if (target.empty()) {
        err << "shooter dump: " << (scene.empty() ? "name a template" : "name the path of an object of the scene")
            << '\n'
            << options.usage() << '\n';
        return kUsageExit;
    }
    // The empty list of needed scenes lets a directory without the menu or the levels be dumped.
    // Errors in its files still refuse it.
    std::optional<eng::Content> content = openContent(dir, "shooter dump", err, {}, {});
    if (!content) return kUsageExit;
    if (scene.empty()) {
        if (!content->templatePrototype(target)) {
            err << "shooter dump: no template '" << target << "'\n";
            return kUsageExit;
        }
        out << dumpTemplate(*content, dir, target);
        return 0;
    }
    const eng::Prototype* proto = content->scenePrototype(scene);
    if (!proto) {
        err << "shooter dump: no scene '" << scene << "'\n";
        return kUsageExit;
    }
    // One string in two roles: findPath writes its reason here through the lambda, and dumpBuilt
    // gets it as `missing` and clears it on success. An empty `why` therefore means that `text` is
    // the dump, and nothing reaches `out` before that is known.
    std::string why;
    const std::string text = dumpBuilt(
        *proto, "scenes/", {}, [&](const eng::SceneObject& holder) { return findPath(holder, target, why); }, why);
    if (!why.empty()) {
        err << "shooter dump: " << why << '\n';
        return kUsageExit;
    }
    out << text;
    return 0;
}

}  // namespace app
