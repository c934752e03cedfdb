// The parts of the heads-up display that the weapons drive: the scope
// overlay the firearm shows and the slot strip the inventory plays on a
// switch. A component of its own on the display's object (beside
// HUDManager, in the game flow above the weapons), so the weapons find
// these parts and nothing else of the display.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/media/animation.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

class WeaponDisplay : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The scope overlay the firearm shows, and its pictures.
    eng::Handle<eng::SceneObject> ScopeRoot;
    eng::Handle<eng::UiImage> BackScope, ScopeCenter;
    // The slot strip; the inventory plays its clips on a switch.
    eng::Handle<eng::ClipPlayer> Slots;
    eng::Name AnimSlot1{"SlotFirst"};
    eng::Name AnimSlot2{"SlotSecond"};
};
