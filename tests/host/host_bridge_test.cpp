// The bridge to the host activity: the one "AndroidObj", the host calls with
// their log lines, failing calls, callbacks by name, and the desktop host's
// rewards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/store.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "game_scene.h"
#include "host/ad_controller.h"
#include "host/desktop_host.h"
#include "host/guanggao.h"
#include "host/qudao_script.h"
#include "host/test_host.h"

using namespace eng;
using Lines = std::vector<std::string>;

namespace {

// Pays gold the way the menu's reward does.
struct GoldReceiver : Component {
    // Adds to the stored total rather than setting it, and a store without the entry counts from
    // 0, so each delivery shows: two in a row leave 10.
    void RewarGold() { engine().store().setInt("TotalGold", engine().store().getInt("TotalGold") + 5); }
    static void answers(AnswerTable& t) { t.on<&GoldReceiver::RewarGold>("RewarGold"); }
};
// Two answers to "HealthCallBack" on one object, as the player's health and skills give.
struct HealthReceiver : Component {
    // Starts at 10 so that the 200 set by the callback can't be mistaken for the initial value.
    float hitPoints = 10;
    void HealthCallBack() { hitPoints = 200; }
    static void answers(AnswerTable& t) { t.on<&HealthReceiver::HealthCallBack>("HealthCallBack"); }
};
struct RegenerationReceiver : Component {
    float regenerationSpeed = 0;
    void HealthCallBack() { regenerationSpeed = 1; }
    static void answers(AnswerTable& t) { t.on<&RegenerationReceiver::HealthCallBack>("HealthCallBack"); }
};
// A named operation that is no reward.
struct Target : Component {
    int hits = 0;
    void ApplyDamage() { ++hits; }
    static void answers(AnswerTable& t) { t.on<&Target::ApplyDamage>("ApplyDamage"); }
};
// Makes its requests on its first frame, as a button pressed then would.
struct Requester : Component {
    std::function<void(Engine&)> request;
    // Runs inside the engine's frame, so a host call that fails in here is caught and logged as a
    // fault of Requester.onFirstFrame. The request must be set before that frame, since calling an
    // empty std::function throws.
    void onFirstFrame() override { request(engine()); }
};
// Shows that the frame went on.
struct Marker : Component {
    void onFirstFrame() override { engine().log("next component"); }
};

class HostBridgeTest : public ::testing::Test, public GameScene {
protected:
    HostBridgeTest() : GameScene(0.1f) {}
    // Only stores the request; it runs in the next engine.frame. Whatever the lambda captures by
    // reference must live until then. Each call makes another "Button", so several requests can
    // wait for the same frame and run in the order they were made.
    Requester& requester(std::function<void(Engine&)> request) {
        auto& r = engine.createObject("Button").addComponent<Requester>();
        r.request = std::move(request);
        return r;
    }
    // Adds each name comparison as 0 or 1, so a second bridge object left beside the first would
    // show as 2.
    int androidObjects() const {
        int n = 0;
        for (const auto& o : engine.allObjects()) n += o->name() == "AndroidObj";
        return n;
    }
    const Lines& lines() { return engine.log().lines(); }
};

TEST_F(HostBridgeTest, OneAndroidObjLivesAcrossSceneLoads) {
    // Both scenes build the same thing: a fresh guanggao, which asks for one interstitial on its
    // first frame. Three loads therefore mean three "ChaPing" calls.
    for (int scene : {0, 1})
        engine.registerScene(scene, "scene", [](Engine& e) { e.createObject("Ad").addComponent<guanggao>(); });
    engine.loadSceneNow(0);
    engine.frame(0.1f);
    ASSERT_TRUE(ADController::instance);
    // The id tells survival from replacement: a bridge destroyed and built again would still count
    // as one object, but under another id.
    const std::int32_t first = ADController::instance->instanceId();
    // This load waits for the end of the frame, so two frames follow it: one to carry it out, one
    // to give the new scene its first frame. loadSceneNow needs only the second kind.
    engine.loadScene(1);  // at the end of this frame
    engine.frame(0.1f);
    engine.frame(0.1f);
    engine.loadSceneNow(0);
    engine.frame(0.1f);

    EXPECT_EQ(androidObjects(), 1);
    EXPECT_EQ(ADController::instance->instanceId(), first);
    EXPECT_TRUE(ADController::instance->object().keptAcrossLoads());
    // The opening "初始化" is the bridge's creation. It stands once while the interstitial line
    // stands three times, so the later loads used the bridge they found.
    EXPECT_EQ(lines(), (Lines{"初始化", "一个普通的插屏", "一个普通的插屏", "一个普通的插屏"}));
    EXPECT_EQ(host.calls(), (Lines{"ChaPing", "ChaPing", "ChaPing"}));
}

TEST_F(HostBridgeTest, AStaleInstanceReadsAsAbsentAndTheNextUseRebuilds) {
    {
        // This engine ends with the block while the static instance still refers to its bridge.
        // The handle must then read as false instead of pointing at a dead object.
        Engine ended;
        ADController::of(ended);
    }
    EXPECT_FALSE(ADController::instance);

    // The call to of() builds a bridge in the fixture's engine only to destroy it. The instance is
    // checked after a whole frame has run.
    engine.destroy(ADController::of(engine).object());
    engine.frame(0.1f);
    EXPECT_FALSE(ADController::instance);

    requester([](Engine& e) { ADController::of(e).TeShuCha(); });
    engine.frame(0.1f);
    EXPECT_EQ(androidObjects(), 1);
    // Two "初始化" lines: one for the bridge destroyed above, one for the bridge the request had to
    // rebuild. The bridge of the ended engine isn't counted, as its line isn't in this engine's
    // log.
    EXPECT_EQ(lines(), (Lines{"初始化", "初始化", "特殊插屏"}));
}

TEST_F(HostBridgeTest, EachCallWritesItsLineAndThenCallsTheHost) {
    // Each entry takes both the engine and the channel script, because some operations start at
    // ADController or host::request and others at QudaoScript. The same host method can be reached
    // from either side, as "Quit" is.
    struct Call {
        std::function<void(Engine&, QudaoScript&)> make;
        const char* line;  // null: the call writes none
        const char* method;
    };
    const std::vector<Call> calls = {
        {[](Engine& e, QudaoScript&) { ADController::of(e).ChaPing(); }, "一个普通的插屏", "ChaPing"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).OnPanelCha(); }, "面板插屏", "OnPanelCha"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).TeShuCha(); }, "特殊插屏", "TeShuCha"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).BlackGameVideo(); }, "Test", "BlackGameVideo"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).GameVideoZhanJi(); }, "激励视频", "GameVideoZhanJi"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).GameVideobreathheal(); }, "激励视频", "GameVideobreathheal"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).SurUnLockGameVideo(); }, "激励视频", "SurUnLockGameVideo"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).HealthGameVideo(); }, "激励视频", "HealthGameVideo"},
        {[](Engine& e, QudaoScript&) { ADController::of(e).Quit(); }, "退出", "Quit"},
        {[](Engine&, QudaoScript& q) { q.Quit(); }, "退出", "Quit"},
        {[](Engine&, QudaoScript& q) { q.kefu(); }, "联系客服", "KeFu"},
        {[](Engine&, QudaoScript& q) { q.Yinsi(); }, "隐私政策", "YinSi"},
        {[](Engine& e, QudaoScript&) { host::request(e, "GunsReward"); }, nullptr, "GunsReward"},
        {[](Engine& e, QudaoScript&) { host::request(e, "TotalGoldReward"); }, nullptr, "TotalGoldReward"},
    };
    Handle<QudaoScript> channel = &engine.createObject("Channel").addComponent<QudaoScript>();
    // "初始化" is expected once and first: the first entry's of() creates the bridge, and the later
    // entries reuse it.
    Lines expectedLines = {"初始化"}, expectedCalls;
    for (const Call& c : calls) {
        // Capturing c by reference is sound because the calls vector outlives the frame below. All
        // requests run in that one frame in table order, which is why the expected lists can be
        // filled in the same loop.
        requester([&c, channel](Engine& e) { c.make(e, *channel); });
        if (c.line) expectedLines.push_back(c.line);
        expectedCalls.push_back(c.method);
    }
    engine.frame(0.1f);

    EXPECT_EQ(lines(), expectedLines);
    EXPECT_EQ(host.calls(), expectedCalls);
}

TEST_F(HostBridgeTest, AFailingHostCallEndsItsOperationAndTheFrameGoesOn) {
    // The faults are this test's subject: it reads them from the log itself.
    faultsExpected = true;
    // Both methods are made to fail, one reached through guanggao and one through a Requester, so
    // the log has to name the right component for each fault.
    host.fail("ChaPing");
    host.fail("OnPanelCha");
    engine.createObject("Ad").addComponent<guanggao>();
    // The second log call must not be reached: the failure leaves the lambda at OnPanelCha, so its
    // text is missing from the expected lines.
    requester([](Engine& e) {
        ADController::of(e).OnPanelCha();
        e.log("after the panel interstitial");
    });
    // Created last, so its line shows that the frame carried on past both faults.
    engine.createObject("Other").addComponent<Marker>();
    engine.frame(0.1f);

    EXPECT_EQ(lines(), (Lines{
                           "初始化",
                           "一个普通的插屏",
                           "Fault in guanggao.onFirstFrame: host call \"ChaPing\" failed",
                           "面板插屏",
                           "Fault in Requester.onFirstFrame: host call \"OnPanelCha\" failed",
                           "next component",
                       }));
    // A failing call is still recorded by the test host, and neither is tried again.
    EXPECT_EQ(host.calls(), (Lines{"ChaPing", "OnPanelCha"}));
}

// Nothing filters out a repeated delivery: 0 + 5 + 5 gives 10. Code that grants a reward can't
// count on the callback coming only once.
TEST_F(HostBridgeTest, ARewardThatArrivesTwiceAppliesTwice) {
    engine.createObject("Menu").addComponent<GoldReceiver>();
    host.deliver("Menu", "RewarGold");
    host.deliver("Menu", "RewarGold");
    EXPECT_EQ(engine.store().getInt("TotalGold"), 10);
}

TEST_F(HostBridgeTest, OneCallbackReachesEveryReceiverOnItsObject) {
    SceneObject& player = engine.createObject("PlayerController");
    auto& health = player.addComponent<HealthReceiver>();
    auto& regeneration = player.addComponent<RegenerationReceiver>();
    // A delivery that stopped at the first receiver would leave regenerationSpeed at 0.
    host.deliver("PlayerController", "HealthCallBack");
    EXPECT_EQ(health.hitPoints, 200);
    EXPECT_EQ(regeneration.regenerationSpeed, 1);
}

TEST_F(HostBridgeTest, CallbacksReachOnlyRewardReceiversOnExistingObjects) {
    struct Case {
        const char* object;
        const char* callback;
        const char* line;
    };
    // Each case stops at a different point. "ApplyDamage" is refused by its name, although Target
    // on "Menu" answers to it; "RewarGold" is accepted but its object is missing; "SurCallBack" is
    // accepted and the object exists, but no component there answers.
    const Case cases[] = {
        {"Menu", "ApplyDamage", "Host callback refused: \"ApplyDamage\" is not a reward receiver"},
        {"Nobody", "RewarGold", "Host callback \"RewarGold\" found no scene object \"Nobody\""},
        {"Menu", "SurCallBack", "Message \"SurCallBack\" reached no receiver on \"Menu\""},
    };
    SceneObject& menu = engine.createObject("Menu");
    auto& target = menu.addComponent<Target>();
    menu.addComponent<GoldReceiver>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // Cleared for each case, so the comparison also proves that a case writes exactly one
        // line.
        engine.log().clear();
        host.deliver(c.object, c.callback);
        EXPECT_EQ(lines(), (Lines{c.line}));
    }
    EXPECT_EQ(target.hits, 0);
    EXPECT_EQ(engine.store().getInt("TotalGold"), 0);
}

TEST_F(HostBridgeTest, OnlyTheChannelNoticeOneChangesTheCustomerServicePicture) {
    struct Case {
        const char* notice;
        const char* picture;
    };
    // The empty notice and "10" show that the whole text has to equal "1"; a test of the first
    // character alone would let "10" through.
    const Case cases[] = {{"0", "kefu"}, {"", "kefu"}, {"10", "kefu"}, {"1", "kefu_notice"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        SceneObject& menu = engine.createObject("ChannelMenu");
        SceneObject& kefuButton = engine.createObject("KefuButton", &menu.transform());
        SceneObject& yinsiButton = engine.createObject("YinsiButton", &menu.transform());
        auto& picture = kefuButton.addComponent<UiImage>();
        picture.sprite = makeTexture("kefu");
        // Added after both buttons exist, since Kefu and yinsi are read right below with no frame
        // in between. Nothing here assigns them: the script finds the buttons itself.
        auto& channel = menu.addComponent<QudaoScript>();
        channel.image1 = makeTexture("kefu_notice");
        EXPECT_EQ(channel.Kefu.get(), &kefuButton);
        EXPECT_EQ(channel.yinsi.get(), &yinsiButton);

        host.deliver("ChannelMenu", "QudaoReward", c.notice);
        EXPECT_EQ(picture.sprite->name, c.picture);
        // Deliveries go by object name, so this turn's "ChannelMenu" has to be gone before the
        // next turn creates another.
        engine.destroy(menu);
        engine.frame(0.1f);
    }
}

TEST_F(HostBridgeTest, TheDesktopHostGrantsRewardsInsideFramesAfterItsDelayOrRefusesThem) {
    struct Case {
        const char* request;
        bool grant;
        int gold;
        Lines lines;
    };
    // The same request is granted once and refused once, and "ChaPing" has no reward at all: it is
    // logged, but no callback follows even with grants on.
    const Case cases[] = {
        {"TotalGoldReward", true, 5, {"Host request: TotalGoldReward", "Host callback: RewarGold to Menu"}},
        {"TotalGoldReward", false, 0, {"Host request: TotalGoldReward", "Host refuses the reward of TotalGoldReward"}},
        {"ChaPing", true, 0, {"Host request: ChaPing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // An engine of its own for each case, so gold, log and pending rewards start fresh and the
        // fixture's test host isn't involved.
        Engine e;
        host::DesktopHost desktop(
            e, {.rewardDelay = 1, .grantRewards = c.grant, .routes = host::rewardRoutes("PlayerController", "Menu")});
        host::HostScope useDesktop(desktop);
        ADController::of(e);  // the bridge exists before the shop asks
        e.log().clear();
        e.createObject("Menu").addComponent<GoldReceiver>();
        auto& shop = e.createObject("Shop").addComponent<Requester>();
        shop.request = [&c](Engine& engine) { host::request(engine, c.request); };
        e.time().timeScale = 0;  // a paused game still gets its reward

        e.frame(0.3f);  // the request, due 1 s later
        // With the request's frame behind, three frames add 0.9 s, still short of the 1 s delay.
        // The fourth brings 1.2 s, and the gold must be there after it.
        for (int i = 0; i < 3; ++i) e.frame(0.3f);
        EXPECT_EQ(e.store().getInt("TotalGold"), 0) << "before the delay";
        e.frame(0.3f);
        EXPECT_EQ(e.store().getInt("TotalGold"), c.gold);
        // Three more seconds, long enough for a reward that repeated after each delay to show up
        // as extra gold.
        for (int i = 0; i < 10; ++i) e.frame(0.3f);
        EXPECT_EQ(e.store().getInt("TotalGold"), c.gold) << "one reward per request";
        EXPECT_EQ(e.log().lines(), c.lines);
    }
}

TEST_F(HostBridgeTest, AHostServesOnlyTheEngineItIsInstalledInAndGoesWithItsScope) {
    // No host is installed for this engine, so its request must neither fail nor turn up in the
    // fixture's host.
    Engine other;
    host::request(other, "ChaPing");
    EXPECT_TRUE(host.calls().empty()) << "another engine reached this one's host";
    {
        host::TestHost inner{engine};
        // Declared after the host it installs, so it is destroyed first and the outer host is
        // restored while inner still exists.
        host::HostScope nested{inner};
        host::request(engine, "ChaPing");
        EXPECT_EQ(inner.calls(), Lines{"ChaPing"});
    }
    host::request(engine, "ChaPing");
    // One entry only: the request made inside the block went to the inner host alone.
    EXPECT_EQ(host.calls(), Lines{"ChaPing"}) << "the outer host is back once the inner scope ends";
}

}  // namespace
