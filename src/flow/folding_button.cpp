/*
 * Mirrors the animation state onto the button: each frame it is made interactable exactly while
 * the controller is in the open state. Unless the object has both a button and a controller, the
 * button is left untouched.
 */
#include "flow/folding_button.h"

#include "engine/media/state_controller.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

namespace {
const eng::Name kFold{"Fold"};
const eng::Name kOpen{"open"}, kClose{"close"};
}  // namespace

void FoldingButton::onCreate() {
    button_ = getComponent<eng::UiButton>();
    controller_ = getComponent<eng::AnimationStateController>();
}

void FoldingButton::onFrame() { refresh(); }

void FoldingButton::Fold() {
    if (eng::AnimationStateController* c = controller_.get()) c->play(kClose);
    // Refreshing at once closes the button to taps without waiting for the next onFrame.
    refresh();
    if (hideWhenFolded) object().setActive(false);
}

void FoldingButton::refresh() {
    if (button_ && controller_) button_->interactable = controller_->isInState(kOpen);
}

void FoldingButton::fields(eng::FieldTable& t) { t.field<&FoldingButton::hideWhenFolded>("hideWhenFolded"); }

void FoldingButton::answers(eng::AnswerTable& t) { t.on<&FoldingButton::Fold>(kFold); }
