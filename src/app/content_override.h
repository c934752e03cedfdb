// `--set TEMPLATE:CLASS.field=VALUE`: one content field changed for a whole
// batch of runs, as a designer would change it in the template's file.
//
//   weapons/rifle:ScriptWeapon.damage=40
//
// TEMPLATE names a template as content files do ("<group>/<name>"), CLASS
// a component class of it (the first object, in creation order, holding
// one: a gun's ScriptWeapon below its pivot), field one of the class's
// editor fields.
// VALUE is written as in a content file (JSON: 40, 0.25, true, "text",
// [1, 2, 3]); a bare word that is not JSON is taken as a string, so an
// enumeration reads `fireMode=GRENADES`. The loader applies it
// (eng::TemplateOverride): every copy of the template gets it, but a
// derived template or a scene that sets the same field itself keeps its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content_loader.h"

namespace eng {
class ComponentRegistry;
}

namespace app {

using ContentOverride = eng::TemplateOverride;

// As written: "weapons/rifle:ScriptWeapon.damage=40".
std::string overrideText(const ContentOverride& o);

// Reads one `--set` value; the reason when it is not of the form
// TEMPLATE:CLASS.field=VALUE.
std::optional<std::string> parseOverride(std::string_view text, ContentOverride& out);

// Whether `registry` has the class and the class the field; the reason when
// not ("--set ...: ScriptWeapon has no field \"dammage\"; its fields: ...").
// The template and the value are the loader's to check.
std::optional<std::string> checkOverride(const eng::ComponentRegistry& registry, const ContentOverride& o);

}  // namespace app
