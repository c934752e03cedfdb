// The component classes of vehicles/ that content files may name.
#pragma once

namespace eng {
class ComponentRegistry;
}

void registerVehicleComponents(eng::ComponentRegistry& r);
