// What text typed on screen reaches (frame step 1): the UI's input field.
// The frame hands typed and submitted text to the first shown one on an
// object of the name the input names, without knowing the UI above it.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace eng {

class TextField : public Component {
public:
    // The field's text becomes `typed`.
    virtual void type(std::string typed) = 0;
    // Calls the submit listeners if the field is shown. Returns whether it did.
    virtual bool submit() = 0;
};

}  // namespace eng
