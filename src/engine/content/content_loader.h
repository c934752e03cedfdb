// Content: the scenes, templates and assets of a content directory, read,
// checked and compiled once, ready to build into an engine.
//
//   content/assets.json                   animation, sound and texture names
//   content/templates/<group>/<name>.json one template, named "<group>/<name>"
//   content/scenes/<name>.json            one scene: name, build index, root objects
//
// Loading checks everything before anything can be built: a file that is
// missing or not JSON (with line and column), an unknown class, field,
// asset or template, a value of the wrong kind, a reference naming nothing
// or more than one object, a cycle of bases. Each error reads
// "<file>: <JSON pointer>: <reason>", the file relative to the directory;
// with any error the load gives no content at all.
//
// Building a template or a scene creates the objects depth first (an
// object, its components in order, then its children), then sets every
// field in the order of the class's field table; references land in the
// new copy. The same files give the same objects in the same order.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"

namespace eng {

class ComponentRegistry;
class Engine;
struct Prototype;
class SceneObject;

struct ContentError {
    std::string file;     // relative to the content directory
    std::string pointer;  // JSON pointer into the file ("" for the whole file)
    std::string reason;
    // "<file>: <pointer>: <reason>"
    std::string text() const;
};

// One field of one template changed for a whole load, as if the template's
// file set it: `{"weapons/rifle", "ScriptWeapon", "damage", "40"}`, on the
// first object (in creation order) that holds a component of the class. The
// value is JSON as a file writes it; text that is not JSON is taken as a
// string, so an enumeration's bare name works. It reaches every copy of the
// template, while a derived template or a scene that sets the same field
// itself still wins. Its errors read "<template file>: /--set/<path>/...: reason",
// and an unknown template "--set: : unknown template \"X\"".
struct TemplateOverride {
    std::string templateName;
    std::string className;
    std::string field;
    std::string valueText;
    bool operator==(const TemplateOverride&) const = default;
};

// The content directory of the source tree, which the program reads by default.
std::filesystem::path defaultContentDirectory();

class Content {
public:
    struct Counts {
        int scenes = 0;
        int templates = 0;
        // Objects that building every scene and every template once would make.
        int objects = 0;
    };

    // Reads every file under `dir`. On any error, `errors` holds every one
    // found and the result is empty content (no scenes, no templates).
    // `overrides` change template fields before anything is compiled.
    static Content load(const std::filesystem::path& dir, const ComponentRegistry& registry,
                        std::vector<ContentError>& errors, std::span<const TemplateOverride> overrides = {});

    Content();
    ~Content();
    Content(Content&&) noexcept;
    Content& operator=(Content&&) noexcept;

    // The template of that name ("weapons/rifle"), or an unset Template.
    Template findTemplate(std::string_view name) const;
    // As findTemplate; an unknown name throws std::out_of_range (code names
    // the templates it needs; a test loads the real content to catch typos).
    Template templateNamed(std::string_view name) const;
    SoundClipRef findSound(std::string_view name) const;
    TextureRef findTexture(std::string_view name) const;
    AnimationClipRef findAnimation(std::string_view name) const;

    // Registers every scene with the engine under its build index and name.
    // The engine's builds share this content's compiled scenes, so they
    // outlive this object.
    void registerScenes(Engine& engine) const;
    // Builds the scene of that name into the engine now, its roots in order;
    // an unknown name throws std::out_of_range.
    void buildScene(Engine& engine, std::string_view name) const;
    Counts counts() const;
    // Whether a scene has that build index.
    bool hasScene(int index) const;

    // For the tools that read content back (a dump, a schema): every
    // template's and scene's name, in name and build-index order, and the
    // compiled form of one (engine/content/content_prototype.h), or null.
    std::vector<std::string> templateNames() const;
    std::vector<std::string> sceneNames() const;
    const Prototype* templatePrototype(std::string_view name) const;
    const Prototype* scenePrototype(std::string_view name) const;

    struct Library;

private:
    std::shared_ptr<const Library> library_;
};

}  // namespace eng
