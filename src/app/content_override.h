// `--set TEMPLATE:CLASS.field=VALUE`: one content field changed for a whole
// batch of runs, as a designer would change it in the template's file.
//
//   weapons/rifle:ScriptWeapon.damage=40
//
// TEMPLATE names a template as content files do ("<group>/<name>"), CLASS
// a component class on its root, field one of the class's editor fields.
// VALUE is written as in a content file (JSON: 40, 0.25, true, "text",
// [1, 2, 3]); a bare word that is not JSON is taken as a string, so an
// enumeration reads `fireMode=GRENADES`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct ContentOverride {
    std::string templateName;
    std::string className;
    std::string field;
    std::string valueText;
    // As written: "weapons/rifle:ScriptWeapon.damage=40".
    std::string text() const;
    bool operator==(const ContentOverride&) const = default;
};

// Reads one `--set` value; the reason when it is not of the form
// TEMPLATE:CLASS.field=VALUE.
std::optional<std::string> parseOverride(std::string_view text, ContentOverride& out);

// Whether the game's content has that template, class and field, and the
// value fits the field; the reason when not ("weapons/rifle: ScriptWeapon
// has no field \"dammage\"; its fields: ...").
std::optional<std::string> checkOverride(const ContentOverride& o);

// Registers the game's scenes with `engine` with the overrides applied to
// every copy of their templates.
void registerScenesWithOverrides(eng::Engine& engine, std::span<const ContentOverride> overrides);

}  // namespace app
