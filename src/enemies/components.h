// The component classes of enemies/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerEnemyComponents(eng::ComponentRegistry& r);
