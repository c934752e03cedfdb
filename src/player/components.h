// The component classes of player/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerPlayerComponents(eng::ComponentRegistry& r);
