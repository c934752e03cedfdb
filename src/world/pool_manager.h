// A pool of inactive copies of one template, made on the first frame, handed
// out in place of spawning. A copy goes back to the pool when its user
// deactivates it. When every copy is in use the pool grows by one active
// copy if `canGrow` is set, and otherwise has nothing to give.
//
// `current` is the last pool created (a later pool replaces an earlier one).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class PoolManager : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    static eng::Handle<PoolManager> current;

    eng::Template pooledObject;
    std::int32_t pooledAmount = 20;
    bool canGrow = false;
    // Made on the first frame.
    std::vector<eng::Handle<eng::SceneObject>> pooledObjects;

    // The first copy, in list order, that is not active in the hierarchy;
    // else a new copy when the pool may grow; else null. Copies destroyed
    // by their users are passed over.
    eng::SceneObject* GetPooledObject();

    void onCreate() override;
    void onFirstFrame() override;
};
