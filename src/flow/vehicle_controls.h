// What the display reads of a vehicle: whether the driver's controls are on.
// The car and the helicopter controllers (above the flow) derive from it, so
// the display finds them without depending on the vehicles.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

class VehicleControls : public eng::Component {
public:
    enum class Kind : std::uint8_t { Car, Helicopter };

    explicit VehicleControls(Kind kind) : kind_(kind) {}

    bool controlsEnabled = false;

    Kind kind() const { return kind_; }
    // The base's field; a controller's own table calls it first.
    static void fields(eng::FieldTable& t);

private:
    Kind kind_;
};
