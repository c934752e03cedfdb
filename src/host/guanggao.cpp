#include "host/guanggao.h"

#include "host/ad_controller.h"

void guanggao::onFirstFrame() { ADController::of(engine()).ChaPing(); }
