// The component classes of host/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerHostComponents(eng::ComponentRegistry& r);
