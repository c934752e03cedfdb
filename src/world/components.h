// The component classes of world/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerWorldComponents(eng::ComponentRegistry& r);
