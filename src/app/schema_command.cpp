/*
 * Builds a JSON Schema from the fields of the registered component classes and prints it or writes
 * it to a file. runSchema fills a registry and calls contentSchema, which gathers template and
 * asset names from the content directory and hands both to a SchemaWriter. The writer's write
 * walks the classes, and properties has each field that is not state compile itself against a
 * KindProbe, which notes the kind of value asked for. Probe and writer call each other, since
 * records, component references and templates lead back to the writer. Definitions gather in one
 * shared object, copied into the result last.
 */
#include "app/schema_command.h"

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "app/content_option.h"
#include "app/options.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_json.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Past 2^53 a JSON number is no longer exact: such a bound says nothing an editor needs.
constexpr double kExact = 9007199254740992.0;

// The names the schema offers for template and asset fields.
struct Names {
    // json::array() matters here: a default json is null, while a list without names must still
    // come out as [].
    json templates = json::array();
    json sounds = json::array();
    json textures = json::array();
    json animations = json::array();
};

// Problems are not reported: a directory or asset list that is absent or cannot be read leaves its
// lists empty, and the schema is made all the same.
Names namesIn(const fs::path& dir) {
    Names names;
    std::error_code ec;
    std::vector<std::string> templates;
    // With the error_code forms, a failed step ends the loop instead of throwing, and the names
    // found so far stay. The file templates/foes/grunt.json gives the name "foes/grunt", with
    // forward slashes whatever the platform.
    for (auto it = fs::recursive_directory_iterator(dir / "templates", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json")
            templates.push_back(it->path().lexically_relative(dir / "templates").replace_extension().generic_string());
    // Directory order is unspecified, so sorting keeps the schema the same from run to run.
    std::sort(templates.begin(), templates.end());
    for (const std::string& t : templates) names.templates.push_back(t);
    std::ifstream in(dir / "assets.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json assets;
    eng::JsonProblem problem;
    if (in && eng::readContentJson(text.str(), assets, problem) && assets.is_object()) {
        // Copies the keys of one section in file order, which ordered_json preserves. A section
        // that is absent or not an object adds nothing; contains comes first because [] would
        // insert a missing key.
        auto keys = [&](const char* kind, json& out) {
            if (assets.contains(kind) && assets[kind].is_object())
                for (auto it = assets[kind].begin(); it != assets[kind].end(); ++it) out.push_back(it.key());
        };
        keys("sounds", names.sounds);
        keys("textures", names.textures);
        keys("animations", names.animations);
    }
    return names;
}

json nullOr(json schema) { return json{{"anyOf", json::array({json{{"type", "null"}}, std::move(schema)})}}; }
// A $ref is only a name, so a definition can be referred to before it is in definitions_, or from
// within itself.
json definition(const std::string& name) { return json{{"$ref", "#/definitions/" + name}}; }

// KindProbe needs only a reference to the writer; its members that call into it are defined below,
// once the class is complete.
class SchemaWriter;

// Learns a field's kind by letting it read a value: each kind of field asks
// its reader for one kind of value, and this reader writes that down as
// schema instead of reading anything.
class KindProbe final : public eng::ValueReader {
public:
    // Hints, writer and output are held by reference, so all three have to outlive the probe.
    KindProbe(SchemaWriter& schema, const eng::FieldHints& hints, json& out)
        : schema_(schema), hints_(hints), out_(out) {}

    // Like the other reads here, this returns false and leaves the caller's value alone; the
    // answer is what lands in out_.
    bool readInt(std::int64_t&, std::int64_t min, std::int64_t max) override {
        out_ = {{"type", "integer"}};
        // Both the limits passed in and the hints have to hold, so the tighter one wins on each
        // side. Limits of -32768..32767 with hints of 0..10 give 0 and 10; with infinite hints the
        // passed limits remain.
        bound(std::max(static_cast<double>(min), hints_.min), std::min(static_cast<double>(max), hints_.max));
        return false;
    }
    bool readNumber(double&) override {
        out_ = {{"type", "number"}};
        bound(hints_.min, hints_.max);
        return false;
    }
    bool readBool(bool&) override { return kind("boolean"); }
    bool readString(std::string&) override { return kind("string"); }
    bool readFloats(std::span<float> out, std::size_t minCount) override {
        json number{{"type", "number"}};
        // The hinted range is for each number, not for the array, so a second probe writes it into
        // the item schema.
        KindProbe(schema_, hints_, number).bound(hints_.min, hints_.max);
        out_ = {{"type", "array"}, {"items", number}, {"minItems", minCount}, {"maxItems", out.size()}};
        return false;
    }
    bool readEnum(std::span<const eng::EnumName> names, std::int64_t&) override {
        json list = json::array();
        for (const eng::EnumName& n : names) list.push_back(n.name);
        out_ = {{"enum", list}};
        return false;
    }
    // Runs the element reader once, against a second probe that writes into items, so one schema
    // stands for all the elements. The hints go along, and a range given for the array therefore
    // bounds its elements.
    bool readArray(const std::function<bool(ValueReader&)>& element) override {
        json items;
        KindProbe e(schema_, hints_, items);
        element(e);
        out_ = {{"type", "array"}, {"items", items}};
        return false;
    }
    bool readRecord(const eng::FieldTable& table, std::vector<eng::FieldValue>&) override;
    bool readObject(eng::Slot&) override { return put(nullOr(definition("objectReference"))); }
    bool readComponent(bool (*accepts)(const eng::ComponentClass&), std::string_view, eng::Slot&) override;
    bool readTemplate(eng::Template&) override;
    bool readSound(eng::SoundClipRef&) override;
    bool readTexture(eng::TextureRef&) override;
    bool readAnimation(eng::AnimationClipRef&) override;
    // "call" is added to the definitions by write, after the classes have been probed.
    bool readEvents(std::vector<eng::EventCall>&) override {
        return put({{"type", "array"}, {"items", definition("call")}});
    }

private:
    bool kind(const char* type) { return put({{"type", type}}); }
    bool put(json schema) {
        out_ = std::move(schema);
        return false;
    }
    // An infinite bound, or one at or past kExact on either side of zero, is left out, which
    // leaves that side open. This also keeps number's cast to int64 in range: 10.0 comes out as
    // 10, while 0.5 stays as it is.
    void bound(double min, double max) {
        if (std::isfinite(min) && std::fabs(min) < kExact) out_["minimum"] = number(min);
        if (std::isfinite(max) && std::fabs(max) < kExact) out_["maximum"] = number(max);
    }
    // A whole bound as a whole number, as a person writes it.
    static json number(double d) { return d == std::floor(d) ? json(static_cast<std::int64_t>(d)) : json(d); }
    SchemaWriter& schema_;
    const eng::FieldHints& hints_;
    json& out_;
};

class SchemaWriter {
public:
    // The registry is kept by reference and has to outlive the writer; the names are moved in.
    SchemaWriter(const eng::ComponentRegistry& registry, Names names) : registry_(registry), names_(std::move(names)) {}

    // The properties of a field table: each field a file may set, with what an editor shows of it.
    json properties(const eng::FieldTable& table) {
        json props = json::object();
        for (const eng::FieldTable::Field& f : table.fields()) {
            // State fields get no entry, and the definitions built from these properties take no
            // additional keys, so a file that sets one is marked as wrong.
            if (f.hints.state) continue;
            json schema;
            KindProbe probe(*this, f.hints, schema);
            eng::FieldApply unused;
            // The field asks the probe for its kind of value and the probe fills schema. What the
            // field would apply to a component is of no use here and is dropped.
            f.compile(probe, unused);
            // The range or, failing that, the unit follows the text in brackets: "reach" with the
            // unit "m" becomes "reach (in m)", and without a text just "in m". A field with none
            // of the three gets no description.
            std::string about = f.hints.about;
            if (f.hints.ranged())
                about += (about.empty() ? "" : " (") + f.hints.rangeText() + (about.empty() ? "" : ")");
            else if (!f.hints.unit.empty())
                about += (about.empty() ? "in " : " (in ") + f.hints.unit + (about.empty() ? "" : ")");
            if (!about.empty()) {
                // Draft-07 ignores the keys beside a $ref, so a description put there would be
                // lost. Wrapped in allOf, the reference stands alone and the description sits on
                // the outer schema; anyOf is wrapped the same way.
                if (schema.contains("$ref") || schema.contains("anyOf"))
                    schema = json{{"allOf", json::array({schema})}};
                schema["description"] = about;
            }
            props[f.name] = std::move(schema);
        }
        return props;
    }

    // The definition of a record, made once per table.
    std::string record(const eng::FieldTable& table) {
        auto it = records_.find(&table);
        if (it != records_.end()) return it->second;
        const std::string name = "record" + std::to_string(records_.size() + 1);
        // The name has to be entered before properties runs: a record that contains itself then
        // finds it and becomes a $ref, where otherwise the recursion would not end. It also makes
        // a nested record count on, so record1 can hold record2.
        records_[&table] = name;
        // The right side is evaluated first, so nested records are already in definitions_ when
        // this name is looked up. Keep it so: ordered_json stores members in a vector, and a
        // reference taken earlier could dangle after an insertion.
        definitions_[name] = {{"type", "object"}, {"properties", properties(table)}, {"additionalProperties", false}};
        return name;
    }

    // Lists the registered classes that pass accepts, so an editor flags a component the field
    // could not hold. "component" is required, "on" may be left out, and null stands for no
    // component.
    json componentReference(bool (*accepts)(const eng::ComponentClass&)) {
        json classes = json::array();
        for (const eng::ComponentClass* c : registry_.classes())
            if (accepts(*c)) classes.push_back(c->name());
        return nullOr(
            {{"type", "object"},
             {"properties",
              {{"component", {{"type", "string"}, {"pattern", alternatives(classes)}}}, {"on", {{"type", "string"}}}}},
             {"required", {"component"}},
             {"additionalProperties", false}});
    }

    const Names& names() const { return names_; }

    // Builds the class definitions first, since probing them adds the record definitions, then the
    // fixed shapes, and last the root that picks among them.
    json write() {
        json classNames = json::array();
        json dispatch = json::array();
        json patterns = json::object();
        for (const eng::ComponentClass* c : registry_.classes()) {
            classNames.push_back(c->name());
            // "class" and "enabled" are no fields of the table, yet the definition is closed and
            // has to name them. "class" is not required here because overrides use the same
            // definition under a key that already names the class.
            json props = {{"class", {{"const", c->name()}}}, {"enabled", {{"type", "boolean"}}}};
            props.update(properties(c->fields()));
            definitions_["class " + c->name()] = {
                {"type", "object"}, {"properties", props}, {"additionalProperties", false}};
            // The "required" inside the "if" is needed: "properties" alone also holds for an
            // object without "class", and then every class's branch would apply to it at once.
            dispatch.push_back({{"if", {{"properties", {{"class", {{"const", c->name()}}}}}, {"required", {"class"}}}},
                                {"then", definition("class " + c->name())}});
            // Keys of an override: for a class Door this matches "Door" and "Door#2", but not
            // "Doors".
            patterns["^" + c->name() + "(#[0-9]+)?$"] = definition("class " + c->name());
        }
        const json vector3 = {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
        json rotation = vector3;
        rotation["description"] = "Euler degrees: roll about Z, then pitch about X, then yaw about Y";
        json objectKeys = {
            {"name", {{"type", "string"}}},
            {"anchor",
             {{"type", "string"},
              {"pattern", "^[^@/][^/]*$"},
              {"description", "a name unique among the anchors of the file; references reach it as \"@name\""}}},
            {"tag", {{"type", "string"}}},
            {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
            {"active", {{"type", "boolean"}}},
            {"position", vector3},
            {"rotation", rotation},
            {"scale", vector3}};
        json parts = {{"components", {{"type", "array"}, {"items", definition("component")}}},
                      {"children", {{"type", "array"}, {"items", definition("object")}}}};
        // The keys an object and a derived template have in common. Each gets its own copy below
        // and adds one more, "template" or "base".
        json instanceKeys = json(objectKeys);
        instanceKeys.update(parts);
        instanceKeys["overrides"] = definition("overrides");
        json objectProps = instanceKeys;
        objectProps["template"] = templateName();
        definitions_["object"] = {{"type", "object"},
                                  {"properties", objectProps},
                                  {"additionalProperties", false},
                                  {"if", {{"not", {{"required", {"template"}}}}}},
                                  // Only an instance takes overrides; any other object wants a name.
                                  {"then", {{"required", {"name"}}, {"not", {{"required", {"overrides"}}}}}}};
        // This definition stays open on purpose: additionalProperties sees only the properties
        // beside it, so closing it would reject all fields but "class". The definition chosen
        // through allOf is the one that refuses unknown keys.
        definitions_["component"] = {{"type", "object"},
                                     {"properties", {{"class", {{"enum", classNames}}}}},
                                     {"required", {"class"}},
                                     {"allOf", dispatch}};
        // Made from objectKeys rather than instanceKeys, so an override can set components and
        // children but cannot hold "overrides" or "template" itself.
        json overrideKeys = json(objectKeys);
        overrideKeys.update(parts);
        // The outer additionalProperties describes the value under each path, as paths cannot be
        // listed. The inner one is false and refuses a key that is neither an object key nor
        // matched by a class pattern.
        definitions_["overrides"] = {
            {"type", "object"},
            {"description",
             "paths from the root (\"\" the root itself, \"@anchor\" as in references) to keys and classes to set"},
            {"additionalProperties",
             {{"type", "object"},
              {"properties", overrideKeys},
              {"patternProperties", patterns},
              {"additionalProperties", false}}}};
        definitions_["objectReference"] = {
            {"type", "object"},
            {"properties",
             {{"object",
               {{"type", "string"}, {"description", "a path from the file's root object, \"@anchor\" or \".\""}}}}},
            {"required", {"object"}},
            {"additionalProperties", false}};
        // The empty schema for "value" accepts a value of any type; what the called function takes
        // is not checked here.
        definitions_["call"] = {
            {"type", "object"},
            {"properties",
             {{"target", definition("objectReference")}, {"call", {{"type", "string"}}}, {"value", json::object()}}},
            {"required", {"target", "call"}},
            {"additionalProperties", false}};
        // A template with a "base" has the object's keys at its top level, while one without has
        // them inside "object". The two branches are closed separately, so "base" and "object"
        // together are refused.
        json derivedProps = instanceKeys;
        derivedProps["base"] = templateName();
        definitions_["template"] = {{"type", "object"},
                                    {"if", {{"required", {"base"}}}},
                                    {"then", {{"properties", derivedProps}, {"additionalProperties", false}}},
                                    {"else",
                                     {{"properties", {{"object", definition("object")}}},
                                      {"required", {"object"}},
                                      {"additionalProperties", false}}}};
        definitions_["scene"] = {
            {"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}}},
              {"index",
               {{"type", "integer"},
                {"minimum", 0},
                {"description", "the build index: 0 the menu, 1 the levels, 100 the firing range"}}},
              {"objects", {{"type", "array"}, {"items", definition("object")}}}}},
            {"required", {"name", "index"}},
            {"additionalProperties", false}};
        const json length = {{"type", "number"}, {"minimum", 0}};
        const json size = {{"type", "integer"}, {"minimum", 0}};
        // Asset names are free keys, so the schema of an entry goes into additionalProperties,
        // where it applies to whatever name is used.
        auto assets = [](json item) { return json{{"type", "object"}, {"additionalProperties", std::move(item)}}; };
        definitions_["assets"] = {
            {"type", "object"},
            {"properties",
             {{"animations",
               assets({{"type", "object"},
                       {"properties", {{"length", length}, {"wrap", {{"enum", {"Once", "Loop", "ClampForever"}}}}}},
                       {"additionalProperties", false}})},
              {"sounds",
               assets({{"type", "object"}, {"properties", {{"length", length}}}, {"additionalProperties", false}})},
              {"textures", assets({{"type", "object"},
                                   {"properties", {{"width", size}, {"height", size}}},
                                   {"additionalProperties", false}})}}},
            {"additionalProperties", false}};
        // "index" is tested before these keys, so a file with both "index" and "object" is judged
        // as a scene. A file with none of the three, even an empty object, is judged as an asset
        // list.
        const json templateKeys = {{"anyOf", {{{"required", {"object"}}}, {{"required", {"base"}}}}}};
        return {{"$schema", "http://json-schema.org/draft-07/schema#"},
                {"title", "shooter content file"},
                {"description",
                 "a scene (with an \"index\"), a template (with an \"object\" or a \"base\") or the asset list"},
                {"if", {{"required", {"index"}}}},
                {"then", definition("scene")},
                {"else", {{"if", templateKeys}, {"then", definition("template")}, {"else", definition("assets")}}},
                {"definitions", definitions_}};
    }

    json templateName() const { return {{"enum", names_.templates}}; }

private:
    // "^(A|B)$" for names that hold no pattern characters (class names hold none).
    static std::string alternatives(const json& names) {
        // The names "Gun" and "Door" give "^(Gun|Door)(#[0-9]+)?$": the suffix lets a reference
        // pick one of several components of a class, and the anchors keep "Gunner" out.
        std::string p = "^(";
        for (std::size_t i = 0; i < names.size(); ++i) p += (i ? "|" : "") + names[i].get<std::string>();
        return p + ")(#[0-9]+)?$";
    }
    const eng::ComponentRegistry& registry_;
    Names names_;
    // Keyed by the table's address, so fields that share one table object share one definition.
    std::map<const eng::FieldTable*, std::string> records_;
    json definitions_ = json::object();
};

// The writer hands back the name of an earlier definition or makes a new one, which can start
// further probes before this returns.
bool KindProbe::readRecord(const eng::FieldTable& table, std::vector<eng::FieldValue>&) {
    return put(definition(schema_.record(table)));
}
bool KindProbe::readComponent(bool (*accepts)(const eng::ComponentClass&), std::string_view, eng::Slot&) {
    return put(schema_.componentReference(accepts));
}
bool KindProbe::readTemplate(eng::Template&) { return put(nullOr(schema_.templateName())); }
bool KindProbe::readSound(eng::SoundClipRef&) { return put(nullOr({{"enum", schema_.names().sounds}})); }
bool KindProbe::readTexture(eng::TextureRef&) { return put(nullOr({{"enum", schema_.names().textures}})); }
bool KindProbe::readAnimation(eng::AnimationClipRef&) { return put(nullOr({{"enum", schema_.names().animations}})); }

}  // namespace

json contentSchema(const eng::ComponentRegistry& registry, const fs::path& contentDir) {
    return SchemaWriter(registry, namesIn(contentDir)).write();
}

int runSchema(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::string dir, file;
    OptionParser options("shooter schema");
    addContentOption(options, dir);
    options.path("--out", file, "FILE", "write the schema to FILE instead of the standard output");
    // A value here means the command ends now with that exit code; no value means the options are
    // read and the run goes on.
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    const fs::path path = contentDirectory(dir);
    if (!contentDirectoryUsable(path, "shooter schema", err)) return kUsageExit;
    eng::ComponentRegistry registry;
    registerGameComponents(registry);
    // The whole text is made before FILE is opened, so a failure while building it leaves an
    // existing file as it was.
    const std::string text = contentSchema(registry, path).dump(2) + "\n";
    if (file.empty()) {
        out << text;
        return 0;
    }
    std::ofstream to(file, std::ios::binary);
    to << text;
    // Closing before the test matters: buffered text may reach the disk only now, and a failed
    // write then shows in the stream's state.
    to.close();
    if (!to) {
        err << "shooter schema: cannot write '" << file << "'\n";
        return 1;
    }
    return 0;
}

}  // namespace app
