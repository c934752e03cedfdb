// A widget that can be tapped only while its animation state controller is
// in "open", as a folded card or button is out of the finger's reach. Its
// controller should list "close" first, so the widget starts folded.
//
// "Fold" plays "close" at once (and, with `hideWhenFolded`, hides the
// object): what a panel's start button asks of itself and of its panel.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class AnimationStateController;
class AnswerTable;
class FieldTable;
class UiButton;
}  // namespace eng

class FoldingButton : public eng::Component {
public:
    bool hideWhenFolded = false;

    void onCreate() override;
    void onFrame() override;
    void Fold();

    static void fields(eng::FieldTable& t);
    static void answers(eng::AnswerTable& t);

private:
    void refresh();
    eng::Handle<eng::UiButton> button_;
    eng::Handle<eng::AnimationStateController> controller_;
};
