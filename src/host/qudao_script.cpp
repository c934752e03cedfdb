/*
 * Connects two scene buttons to host requests and takes the channel notice back as a named call.
 * Creation finds the buttons by child order, the answer table makes the methods reachable by name,
 * and a notice swaps the sprite on the first button.
 */
#include "host/qudao_script.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "host/host_activity.h"

namespace {
const eng::Name kKefu{"kefu"}, kYinsi{"Yinsi"};
}  // namespace

void QudaoScript::answers(eng::AnswerTable& t) {
    t.on<&QudaoScript::QudaoReward>(host::receiver::QudaoReward);
    t.on<&QudaoScript::kefu>(kKefu);
    t.on<&QudaoScript::Yinsi>(kYinsi);
}

void QudaoScript::onCreate() {
    // A missing child leaves its button empty rather than faulting the whole creation.
    eng::Transform& t = transform();
    if (t.childCount() > 0) Kefu = &t.child(0).object();
    if (t.childCount() > 1) yinsi = &t.child(1).object();
}

void QudaoScript::Quit() { host::request(engine(), "退出", "Quit"); }
void QudaoScript::kefu() { host::request(engine(), "联系客服", "KeFu"); }
void QudaoScript::Yinsi() { host::request(engine(), "隐私政策", "YinSi"); }

void QudaoScript::QudaoReward(std::string str) {
    // Kefu can be empty, as on an object without children, so it is checked before use.
    if (str != "1" || !Kefu) return;
    if (auto* picture = Kefu->getComponent<eng::UiImage>()) picture->sprite = image1;
}

void QudaoScript::fields(eng::FieldTable& t) {
    t.field<&QudaoScript::Kefu>("Kefu");
    t.field<&QudaoScript::yinsi>("yinsi");
    t.field<&QudaoScript::image1>("image1");
}
