// The distribution channel's services: the customer-service and
// privacy-policy pages, quitting, and the channel notice that changes the
// customer-service button's picture. Placed in a scene by the designer, on
// the object whose children 0 and 1 are the two buttons.
//
//   Quit    "退出"      host method "Quit"
//   kefu    "联系客服"  host method "KeFu"
//   Yinsi   "隐私政策"  host method "YinSi"
// `QudaoReward` is called by the host by name on this object.
// The notice shows as the sprite of the UI image on `Kefu`.
#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class QudaoScript : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The customer-service button; child 0 at creation.
    eng::Handle<eng::SceneObject> Kefu;
    // The privacy-policy button; child 1 at creation.
    eng::Handle<eng::SceneObject> yinsi;
    // The picture a channel notice "1" puts on the customer-service button.
    eng::TextureRef image1;

    void onCreate() override;

    void Quit();
    void kefu();
    void Yinsi();
    // Host callback: "1" shows `image1` on the customer-service button; any
    // other text does nothing.
    void QudaoReward(std::string str);

    // "kefu" and "Yinsi" for the channel's buttons.
    static void answers(eng::AnswerTable& t);
};
