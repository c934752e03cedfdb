// The base of the folders' test scenes: an engine with a test host installed
// (host/hosted_engine.h) and the game's content at hand (game_content.h),
// driven in frames of one fixed length. A binary fraction of a second keeps
// the waits on frame boundaries. Each folder extends it with the objects of
// its own scenes and the ways its tests act on them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/template.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"
#include "game_content.h"
#include "host/hosted_engine.h"
#include "host/test_host.h"

// A template whose object carries only its name and what `extra` gives it: a
// stand-in for a spawned effect, enemy, body or bullet that a test only
// counts, finds by name or listens on.
inline eng::Template marker(const std::string& name, const std::function<void(eng::SceneObject&)>& extra = {}) {
    return eng::Template(name, [name, extra](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject(name);
        if (extra) extra(o);
        return o;
    });
}

// How far apart `a` and `b` are seen from above: along the ground.
inline float flatDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class GameScene : public HostedEngine {
public:
    explicit GameScene(float frame) : frame_(frame) {}
    // Every test's frames run without a fault, unless it says otherwise.
    virtual ~GameScene() {
        if (faultsExpected) return;
        std::string faults;
        for (const std::string& line : engine.log().lines())
            if (line.starts_with("Fault in")) faults += line + "\n";
        EXPECT_EQ(faults, "");
    }
    bool faultsExpected = false;

    float frameLength() const { return frame_; }
    void frames(int n = 1) { frames(n, frame_); }
    void seconds(float s) { frames(static_cast<int>(s / frame_ + 0.5f)); }
    // Frames of another length, for a test about the frame length.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            engine.frame(dt);
            afterFrame();
        }
    }
    void seconds(float s, float dt) { frames(static_cast<int>(s / dt + 0.5f), dt); }
    // Frames until `s` seconds of real time have passed: the last may end past them.
    void runFor(float s) {
        const double end = engine.time().unscaledTime + s - 1e-6;
        while (engine.time().unscaledTime < end) frames();
    }
    // Runs frames until `done` holds; false after `limit`.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames();
        }
        return done();
    }
    // Runs frames until `done` holds after one: the frame count, or -1 after `limit`.
    int framesUntil(const std::function<bool()>& done, int limit = 500) {
        for (int i = 1; i <= limit; ++i) {
            frames();
            if (done()) return i;
        }
        return -1;
    }
    // The scene of the game's content named `name`, registered under build
    // index `index` as the program registers it, and loaded now; the other
    // of the two scenes stands in empty.
    void loadGameScene(int index, const char* name) {
        const int other = 1 - index;
        engine.registerScene(other, other == 0 ? "MainMenu" : "Game", [](eng::Engine&) {});
        engine.registerScene(index, name, [name](eng::Engine& e) { game_content::content().buildScene(e, name); });
        engine.loadSceneNow(index);
    }

    // A button (or a key) of the input service held down or let go.
    void hold(eng::Name button, bool held = true) { engine.input().setButton(button, held); }
    void hold(eng::Key key, bool held = true) { engine.input().setKey(key, held); }
    // The move axes, "Horizontal" and "Vertical", held at `h` and `v`.
    void axes(float h, float v) {
        static const eng::Name horizontal{"Horizontal"}, vertical{"Vertical"};
        engine.input().setAxis(horizontal, h);
        engine.input().setAxis(vertical, v);
    }
    // One frame with the button (or the key) going down, then it is let go.
    void press(eng::Name button) {
        hold(button);
        frames();
        hold(button, false);
    }
    void press(eng::Key key) {
        hold(key);
        frames();
        hold(key, false);
    }
    // A finger on a button, then a frame; the test fails when the button cannot be tapped.
    void tap(const eng::Handle<eng::UiButton>& b) {
        ASSERT_TRUE(b) << "no such button";
        ASSERT_TRUE(b->click()) << b->name() << " cannot be tapped";
        frames();
    }
    void tap(eng::UiButton* b) { tap(eng::Handle<eng::UiButton>(b)); }
    // The indexes of the objects of `panels` that are shown.
    static std::vector<int> shownOf(const std::vector<eng::Handle<eng::SceneObject>>& panels) {
        std::vector<int> out;
        for (std::size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    // How often the host was asked for `method`.
    int calls(std::string_view method) const {
        int n = 0;
        for (const std::string& c : host.calls()) n += c == method;
        return n;
    }
    // The objects named `name` that are not on their way out, in creation order.
    std::vector<eng::SceneObject*> named(const std::string& name) const {
        std::vector<eng::SceneObject*> out;
        for (const auto& o : engine.allObjects())
            if (o->name() == name && !o->destroyRequested()) out.push_back(o.get());
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
        return out;
    }
    std::size_t count(const std::string& name) const { return named(name).size(); }
    // The object named `name` under `root` (a part of a spawned template); throws when there is none.
    eng::SceneObject& partOf(const eng::SceneObject& root, const std::string& name) const {
        for (const auto& o : engine.allObjects())
            if (o->name() == name && o->transform().isChildOf(root.transform())) return *o;
        throw std::runtime_error(name);
    }
    // The one-shot sounds ("One shot audio") alive now, oldest first.
    std::vector<eng::SoundEmitter*> oneShots() const {
        std::vector<eng::SoundEmitter*> out;
        for (eng::SceneObject* o : named("One shot audio"))
            if (auto* e = o->getComponent<eng::SoundEmitter>()) out.push_back(e);
        return out;
    }
    // A static box collider of `size` centred at `at`.
    eng::SceneObject& box(const std::string& name, eng::Vec3 at, eng::Vec3 size, eng::Transform* parent = nullptr) {
        eng::SceneObject& o = engine.createObject(name, parent);
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }
    // A flat floor `size` wide whose top is at height 0.
    eng::SceneObject& ground(float size = 100) { return box("Ground", {0, -0.5f, 0}, {size, 1, size}); }

protected:
    // What a folder's scene notes after each frame it runs (the sounds the frame started, say).
    virtual void afterFrame() {}

private:
    float frame_;
};
