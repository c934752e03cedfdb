// What the display reads of a vehicle: whether the driver's controls are on.
// The car and the helicopter controllers (above the flow) derive from it, so
// the display finds them without depending on the vehicles.
#pragma once

#include <cstdint>

#include "engine/component.h"

class VehicleControls : public eng::Component {
public:
    enum class Kind : std::uint8_t { Car, Helicopter };

    // Derived classes list these first in their own tables.
    static void fields(eng::FieldTable& t);
    explicit VehicleControls(Kind kind) : kind_(kind) {}

    bool controlsEnabled = false;

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};
