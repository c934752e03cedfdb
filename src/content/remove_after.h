// Removes its object a fixed time after it was created: for effects and
// impact objects that nothing else cleans up.
#pragma once

#include "engine/component.h"

namespace content {

class RemoveAfter : public eng::Component {
public:
    float seconds = 1;

    void onCreate() override;
};

}  // namespace content
