// The component classes of weapons/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerWeaponComponents(eng::ComponentRegistry& r);
