// The component classes of flow/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerFlowComponents(eng::ComponentRegistry& r);
