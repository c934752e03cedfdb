// The level runner played a frame at a time, as the window plays it.
#include <gtest/gtest.h>

#include "app/play_run.h"
#include "engine/core/input.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "game_content.h"

namespace {

using app::PlayRun;

// A person at the window who touches nothing.
struct Idle : eng::InputSource {
    void feed(eng::Input&, double) override {}
};

TEST(PlayRunTest, APersonHandedTheRunTapsTheMenuInsteadOfTheAutopilot) {
    // Ten seconds: the autopilot is in the game scene by then.
    const struct {
        bool handedOver;
        int scene;
    } cases[] = {{false, app::kGameScene}, {true, app::kMenuScene}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handedOver ? "handed over" : "the autopilot's");
        Idle person;
        PlayRun run(game_content::content(), {}, eng::Store::inMemory(), std::nullopt);
        if (c.handedOver) run.handOver(person);
        run.begin({});
        for (int frame = 0; frame < 600; ++frame) ASSERT_TRUE(run.step()) << "over at frame " << frame;
        EXPECT_EQ(run.engine().activeScene(), c.scene);
        const app::RunRecord& record = run.end();
        EXPECT_EQ(record.outcome, app::RunOutcome::TimeUp);
        EXPECT_FALSE(run.step()) << "a run that ended plays no more frames";
    }
}

// A person who picks a level in the menu: what its start button does.
struct PicksALevel : eng::InputSource {
    eng::Engine* engine = nullptr;
    int level = 0;
    bool picked = false;
    void feed(eng::Input&, double) override {
        if (picked || !engine) return;
        picked = true;
        engine->store().setInt("SelectedLevel", level);
        engine->loadScene(app::kGameScene);
    }
};

TEST(PlayRunTest, TheRecordNamesTheLevelPlayedNotTheOneAskedFor) {
    for (int level : {0, 9}) {
        SCOPED_TRACE(level);
        app::PlaySettings asked;
        asked.level = level == 0 ? 9 : 0;
        PlayRun run(game_content::content(), asked, eng::Store::inMemory(), std::nullopt);
        PicksALevel person;
        person.engine = &run.engine();
        person.level = level;
        run.handOver(person);
        run.begin({});
        for (int frame = 0; frame < 120; ++frame) ASSERT_TRUE(run.step());
        ASSERT_EQ(run.engine().activeScene(), app::kGameScene);
        EXPECT_EQ(run.end().level, level);
    }
}

}  // namespace
