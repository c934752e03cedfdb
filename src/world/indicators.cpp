/*
 * Polls the tagged character every frame and pushes its values into the scroll bars. The car
 * handle doubles as the memory of the current drive: filled when driving begins, emptied when it
 * ends.
 */
#include "world/indicators.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "game/damage.h"
#include "player/character_control.h"
#include "vehicles/car_control.h"

namespace {
// Turns 75 into a bar size of 0.75; an unassigned bar is skipped, so a partial set of gauges
// works.
void setSize(const eng::Handle<eng::UiScrollBar>& bar, float percent) {
    if (eng::UiScrollBar* b = bar.get()) b->setSize(percent / 100);
}
}  // namespace

void Indicators::onFirstFrame() {
    Player = engine().findWithTag(tag::Player);
    // With no tagged object or no character on it the handle stays empty, and onFrame leaves every
    // gauge as it is.
    playrScrpt = Player ? Player->getComponent<CharacterControl>() : nullptr;
    carcontrScrpt.reset();
}

void Indicators::onFrame() {
    const CharacterControl* character = playrScrpt.get();
    if (!character) return;
    setSize(healthBar, character->health);
    setSize(hydraBar, character->hydratation);
    eng::SceneObject* gauge = fuelUI.get();
    if (character->driving) {
        // While currCar is empty this is tried again on the next frame.
        if (!carcontrScrpt) carcontrScrpt = character->currCar;
        if (gauge) gauge->setActive(true);
        if (const CarControl* car = carcontrScrpt.get()) setSize(fuelBar, car->fuel);
    } else {
        if (gauge) gauge->setActive(false);
        // Without this the next drive would keep showing the previous car's fuel.
        carcontrScrpt.reset();
    }
}

void Indicators::fields(eng::FieldTable& t) {
    t.field<&Indicators::healthBar>("healthBar");
    t.field<&Indicators::hydraBar>("hydraBar");
    t.field<&Indicators::fuelBar>("fuelBar");
    t.field<&Indicators::fuelUI>("fuelUI");
    t.field<&Indicators::Player>("Player");
    t.field<&Indicators::playrScrpt>("playrScrpt");
    t.field<&Indicators::carcontrScrpt>("carcontrScrpt");
}
