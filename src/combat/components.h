// The component classes of combat/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerCombatComponents(eng::ComponentRegistry& r);
