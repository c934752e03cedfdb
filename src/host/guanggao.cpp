/*
 * Passes its one request on to the engine's ad controller.
 */
#include "host/guanggao.h"

#include "engine/scene/field_table.h"
#include "host/ad_controller.h"

void guanggao::onFirstFrame() { ADController::of(engine()).ChaPing(); }

void guanggao::fields(eng::FieldTable&) {}
