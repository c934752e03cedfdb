/*
 * Moves simple props from their frame callbacks; the cable also prepares its line on the first
 * frame.
 */
#include "world/props.h"

#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
constexpr float kDegreesPerSecond = 40;
}

void RotateAroundNew::onFrame() {
    // Scaled by the frame time to be independent of frame rate: a 0.02 s frame turns it 0.8°.
    transform().rotate({0, kDegreesPerSecond * engine().time().deltaTime, 0}, eng::Space::World);
}

void CableRenderer::onFirstFrame() {
    cable = getComponent<eng::LineRenderer>();
    // onFrame writes points 0 and 1, so both must exist; a longer line keeps its extra points.
    if (eng::LineRenderer* line = cable.get(); line && line->positionCount() < 2) line->setPositionCount(2);
}

void CableRenderer::onFrame() {
    eng::LineRenderer* line = cable.get();
    if (!line) return;
    // An end that is missing leaves its point where it last was.
    if (eng::SceneObject* start = cableStart.get()) line->setPosition(0, start->transform().position());
    if (eng::SceneObject* end = cableEnd.get()) line->setPosition(1, end->transform().position());
}

void CableRenderer::fields(eng::FieldTable& t) {
    t.field<&CableRenderer::cable>("cable");
    t.field<&CableRenderer::cableStart>("cableStart");
    t.field<&CableRenderer::cableEnd>("cableEnd");
}

void DeleteLod::fields(eng::FieldTable& t) { t.field<&DeleteLod::Lod>("Lod"); }
