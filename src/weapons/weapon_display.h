// The part of the heads-up display that the weapons drive: the scope overlay
// and the slot strip. The display (HUDManager, in the game flow above the
// weapons) derives from it, so the inventory reaches those parts without
// depending on the flow.
#pragma once

#include "engine/animation.h"
#include "engine/handle.h"
#include "engine/name.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "player/look_sensitivity.h"

class WeaponDisplay : public LookSensitivity {
public:
    // The scope overlay the firearm shows, and its pictures.
    eng::Handle<eng::SceneObject> ScopeRoot;
    eng::Handle<eng::UiImage> BackScope, ScopeCenter;
    // The slot strip; the inventory plays its clips on a switch.
    eng::Handle<eng::ClipPlayer> Slots;
    eng::Name AnimSlot1{"SlotFirst"};
    eng::Name AnimSlot2{"SlotSecond"};
};
