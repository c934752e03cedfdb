// The engine's parts above the scene: made once on first use, driven at
// their points of the frame and of a scene load, and gone after the objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/engine.h"

namespace eng {
namespace {

// Writes what it hears, and what the scene looks like then, to a shared list.
class Recorder : public EnginePart {
public:
    Recorder(Engine& engine, std::string name, std::vector<std::string>& heard)
        : engine_(engine), name_(std::move(name)), heard_(heard) {}
    ~Recorder() override { heard_.push_back(name_ + " gone, objects " + std::to_string(engine_.allObjects().size())); }
    void physicsStep(float dt) override { heard_.push_back(name_ + " step " + std::to_string(dt)); }
    void frameStep(float dt) override { heard_.push_back(name_ + " frame " + std::to_string(dt)); }
    void sceneUnloaded() override {
        heard_.push_back(name_ + " unloaded, objects " + std::to_string(engine_.allObjects().size()));
    }
    void sceneBuilt() override {
        heard_.push_back(name_ + " built, objects " + std::to_string(engine_.allObjects().size()));
    }
    void objectMoved(SceneObject& o) override { heard_.push_back(name_ + " moved " + o.name()); }

private:
    Engine& engine_;
    std::string name_;
    std::vector<std::string>& heard_;
};

// Two part classes, as physics and navigation are; the list is the test's.
std::vector<std::string>* record = nullptr;
struct First : Recorder {
    using Recorder::Recorder;
    static std::unique_ptr<First> create(Engine& e) { return std::make_unique<First>(e, "first", *record); }
};
struct Second : Recorder {
    using Recorder::Recorder;
    static std::unique_ptr<Second> create(Engine& e) { return std::make_unique<Second>(e, "second", *record); }
};

// Marks where the components' hooks run between the parts' stages.
struct Marker : Component {
    void onPhysicsStep() override { record->push_back("hook step"); }
    void onFrame() override { record->push_back("hook frame"); }
    void onAfterFrame() override { record->push_back("hook after frame"); }
};

class PartsTest : public testing::Test {
protected:
    PartsTest() { record = &heard; }
    ~PartsTest() override { record = nullptr; }
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
};

TEST_F(PartsTest, APartIsMadeOnceOnFirstUseAndHearsItsStagesInFrameOrder) {
    {
        Engine engine;
        engine.time().fixedDeltaTime = 0.5f;
        First& first = engine.part<First>();
        EXPECT_EQ(&engine.part<First>(), &first) << "one part of a class";
        engine.createObject("Marked").addComponent<Marker>();
        engine.frame(0.5f);  // the marker's first frame: its hooks start from the next
        take();
        engine.frame(1.f);
        EXPECT_EQ(take(),
                  (std::vector<std::string>{"hook step", "first step 0.500000", "hook step", "first step 0.500000",
                                            "hook frame", "first frame 1.000000", "hook after frame"}));
        engine.watchMoves(first);
        SceneObject& moved = engine.createObject("Moved");
        // A pose read in between, as the world's sync reads it: a pose already
        // owed is not told again.
        moved.physicsState().users = 1;
        moved.transform().position();
        moved.transform().setPosition({1, 0, 0});
        moved.physicsState().users = 0;
        moved.transform().position();
        moved.transform().setPosition({2, 0, 0});  // no bookkeeping: nobody hears it
        EXPECT_EQ(take(), (std::vector<std::string>{"first moved Moved"}));
    }
    EXPECT_EQ(take(), (std::vector<std::string>{"first gone, objects 0"})) << "after the objects";
}

TEST_F(PartsTest, ALoadTellsEveryPartAndAPartMadeBetweenLoadsCatchesUp) {
    {
        Engine engine;
        engine.part<First>();
        engine.registerScene(0, "Menu", [](Engine& e) { e.createObject("Button"); });
        engine.registerScene(1, "Game", [](Engine& e) {
            e.createObject("Ground");
            e.part<Second>();  // made during the build: hears the build's end with the rest
        });
        engine.loadSceneNow(0);
        EXPECT_EQ(take(), (std::vector<std::string>{"first unloaded, objects 0", "first built, objects 1"}));
        engine.loadSceneNow(1);
        EXPECT_EQ(take(), (std::vector<std::string>{"first unloaded, objects 0", "first built, objects 1",
                                                    "second built, objects 1"}));
    }
    EXPECT_EQ(take(), (std::vector<std::string>{"second gone, objects 0", "first gone, objects 0"}))
        << "last made first";
    {
        Engine engine;
        engine.registerScene(0, "Game", [](Engine& e) { e.createObject("Ground"); });
        engine.loadSceneNow(0);
        engine.part<Second>();
        EXPECT_EQ(take(), (std::vector<std::string>{"second built, objects 1"})) << "as if made before the load";
    }
}

}  // namespace
}  // namespace eng
