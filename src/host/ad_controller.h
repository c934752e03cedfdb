// The ad bridge: every advertising request the game makes of the host
// activity, one instance for the life of the app.
//
// `ADController::of(engine)` is the way in: its first use logs "初始化",
// creates the scene object "AndroidObj", keeps it across scene loads, adds
// the one ADController to it and stores that in `instance`. Later uses
// return the same component, so scene loads never make a second one. A stale
// `instance` (its object destroyed, or from an engine that has ended) reads
// as absent, and the next use builds the bridge afresh.
//
// Each request writes its log line and then calls the host method of the
// same name (see host/host_activity.h); a failing host call throws out of it.
//   ChaPing             "一个普通的插屏"  plain interstitial
//   OnPanelCha          "面板插屏"        panel interstitial (pause, failure, completion)
//   TeShuCha            "特殊插屏"        special interstitial (each skill selection)
//   BlackGameVideo      "Test"            every start of the main menu
//   GameVideoZhanJi     "激励视频"        rewarded: the slash attack
//   GameVideobreathheal "激励视频"        rewarded: the breath heal
//   SurUnLockGameVideo  "激励视频"        rewarded: the locked game mode
//   HealthGameVideo     "激励视频"        rewarded: a health refill
//   Quit                "退出"
// "AndroidObj" carries no reward receiver: the host calls those on the
// objects that carry them (the player object, the menu object).
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class Engine;
}

class ADController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The bridge, built on first use.
    static ADController& of(eng::Engine& engine);
    // Set by `of`; empty until the first use.
    static inline eng::Handle<ADController> instance;

    void ChaPing();
    void OnPanelCha();
    void TeShuCha();
    void BlackGameVideo();
    void GameVideoZhanJi();
    void GameVideobreathheal();
    void SurUnLockGameVideo();
    void HealthGameVideo();
    void Quit();
};
