// What the window gathers from the scene: shapes by their colliders or
// meshes, wound outward, lit, and only what shows; the viewing camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "viewer/scene_batch.h"
#include "viewer/shown_parts.h"

namespace {

using namespace eng;

// Drops the vertex's colour, so corners can go straight into the vector arithmetic below.
Vec3 at(const viewer::Vertex& v) { return {v.x, v.y, v.z}; }

class SceneGather : public ::testing::Test {
protected:
    // Takes the same two steps on each call, findShown and then gatherScene, into a new batch, so
    // a test can change the scene and gather again. With no camera the pointer is null, so the
    // aspect falls back to 1 instead of being read through it.
    viewer::SceneBatch gather() {
        viewer::ShownParts shown;
        viewer::findShown(engine, shown);
        viewer::SceneBatch batch;
        viewer::gatherScene(shown, {shown.camera, shown.camera ? shown.camera->aspect() : 1}, batch);
        return batch;
    }
    // The box is centred on the position, and the collider's size is multiplied by the scale. It
    // needs both components: the renderer makes it show and the collider gives it its shape.
    SceneObject& box(Vec3 position, Vec3 size, Vec3 scale = Vec3::one()) {
        SceneObject& o = engine.createObject("Box");
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.addComponent<BoxCollider>().setSize(size);
        o.addComponent<Renderer>();
        return o;
    }
    Engine engine;
};

TEST_F(SceneGather, DrawsABoxRendererByItsColliderWoundOutwardEvenWhenMirrored) {
    // A scale of -1 on one axis turns the box inside out, which reverses the corner order of each
    // face unless the gathering makes up for it. Each scale gets its own engine, so the count of
    // 24 is for one box.
    for (Vec3 scale : {Vec3(1, 1, 1), Vec3(-1, 1, 1)}) {
        Engine fresh;
        SceneObject& o = fresh.createObject("Box");
        o.transform().setPosition({0, 1, 5});
        o.transform().setLocalScale(scale);
        o.addComponent<BoxCollider>().setSize({2, 2, 2});
        o.addComponent<Renderer>();
        viewer::ShownParts shown;
        viewer::findShown(fresh, shown);
        viewer::SceneBatch batch;
        viewer::gatherScene(shown, {shown.camera, shown.camera ? shown.camera->aspect() : 1}, batch);
        ASSERT_EQ(batch.closedQuads.size(), 24u) << "six faces of four corners";
        for (std::size_t q = 0; q < 24; q += 4) {
            const Vec3 a = at(batch.closedQuads[q]), b = at(batch.closedQuads[q + 1]), c = at(batch.closedQuads[q + 2]);
            for (std::size_t k = 0; k < 4; ++k) {
                const Vec3 p = at(batch.closedQuads[q + k]);
                // A size of 2 about (0, 1, 5) puts each corner exactly 1 from the centre on each
                // axis: x is -1 or 1, y 0 or 2, z 4 or 6.
                EXPECT_NEAR(std::fabs(p.x), 1, 1e-5f);
                EXPECT_NEAR(std::fabs(p.y - 1), 1, 1e-5f);
                EXPECT_NEAR(std::fabs(p.z - 5), 1, 1e-5f);
            }
            // The cross product is the face's normal by its corner order. Corners a and c are
            // opposite, so their midpoint is the face's centre, and a positive dot product means
            // the normal points away from the box's centre.
            EXPECT_GT(dot(cross(b - a, c - a), (a + c) * 0.5f - Vec3{0, 1, 5}), 0) << "scale x " << scale.x;
        }
    }
}

TEST_F(SceneGather, ColoursByTheMaterialLitBrighterFacingTheSun) {
    SceneObject& o = box({0, 0, 0}, {1, 1, 1});
    o.getComponent<Renderer>()->setColor({1, 0, 0, 1});
    const viewer::SceneBatch batch = gather();
    // Starting at -1 makes a missing face fail the comparisons at the end, since a drawn one gives
    // at least 0.
    int top = -1, side = -1;
    for (std::size_t q = 0; q < batch.closedQuads.size(); q += 4) {
        const viewer::Vertex& v = batch.closedQuads[q];
        EXPECT_EQ(v.g, 0);
        EXPECT_EQ(v.b, 0);
        const Vec3 centre = (at(v) + at(batch.closedQuads[q + 2])) * 0.5f;
        // Face centres lie 0.5 from the origin on one axis and at 0 on the others, so 0.4 picks
        // out just the top face here and the +x face below.
        if (centre.y > 0.4f) top = v.r;
        if (centre.x > 0.4f) side = v.r;
    }
    EXPECT_GT(top, side);
    EXPECT_GT(side, 0);
}

TEST_F(SceneGather, LeavesOutWhatDoesNotShowAndSortsTheRest) {
    box({0, 0, 0}, {1, 1, 1}).getComponent<Renderer>()->setEnabled(false);
    box({3, 0, 0}, {1, 1, 1}).setActive(false);
    box({6, 0, 0}, {1, 1, 1}).getComponent<BoxCollider>()->setEnabled(false);
    box({9, 0, 0}, {1, 1, 1}).getComponent<Renderer>()->setColor({1, 1, 1, 0.5f});
    // A mesh draws itself, with the designer's winding.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->subMeshes = {{0, 1, 2}};
    SceneObject& m = engine.createObject("Mesh");
    m.transform().setPosition({0, 0, 10});
    m.addComponent<Renderer>(mesh, std::vector<MaterialRef>{makeMaterial({})});
    m.addComponent<BoxCollider>();
    // A tracer in its object's space, and a playing spark.
    SceneObject& tracer = engine.createObject("Tracer");
    tracer.transform().setPosition({0, 2, 0});
    auto& line = tracer.addComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.setPositionCount(3);
    line.setPosition(1, {0, 0, 1});
    line.setPosition(2, {0, 0, 2});
    SceneObject& sparks = engine.createObject("Sparks");
    sparks.transform().setPosition({1, 1, 4});
    auto& emitter = sparks.addComponent<ParticleEmitter>();
    emitter.emissionRate = 40;
    emitter.play();
    engine.createObject("Idle").addComponent<ParticleEmitter>().stop();

    const viewer::SceneBatch batch = gather();
    EXPECT_TRUE(batch.closedQuads.empty()) << "hidden, inactive, shapeless or see-through";
    EXPECT_EQ(batch.seeThrough.size(), 36u) << "the see-through box";
    ASSERT_EQ(batch.open.size(), 3u) << "the mesh, not its collider";
    EXPECT_EQ(at(batch.open[2]), Vec3(0, 1, 10));
    ASSERT_EQ(batch.lines.size(), 4u);
    EXPECT_EQ(at(batch.lines[3]), Vec3(0, 2, 2));
    // The spark's cloud: as many points as its rate makes in a quarter second, about it, in a spark's colour.
    ASSERT_EQ(batch.points.size(), 10u);
    for (const viewer::Vertex& p : batch.points) {
        EXPECT_LT((at(p) - Vec3(1, 1, 4)).length(), 0.6f);
        EXPECT_TRUE(p.r > p.g && p.g > p.b) << "a spark is yellow";
    }
}

TEST_F(SceneGather, HandsOverOnlyTheFacesTheCameraCanSee) {
    // The camera at the origin looking along +z, 60 degrees high, 16:9.
    engine.createObject("Eye").addComponent<Camera>().setAspect(16.f / 9.f);
    struct Case {
        Vec3 at;
        std::size_t faces;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1},      // straight ahead: its near face only
        {{3, 2, 10}, 3},      // off to the side and up: the near, left and bottom faces
        {{0, 0, -10}, 0},     // behind the eye
        {{30, 0, 10}, 0},     // beyond the right edge of the view
        {{0, 0, 2000}, 0},    // past the far plane
        {{10.5f, 0, 10}, 2},  // across the right edge (10.26 m out at 10 m): its near and left faces
    };
    for (const Case& c : cases) {
        SceneObject& b = box(c.at, {1, 1, 1});
        EXPECT_EQ(gather().closedQuads.size(), 4 * c.faces) << c.at.x << ", " << c.at.y << ", " << c.at.z;
        b.setActive(false);
    }
    // See-through faces are all drawn: the far ones show through the near.
    SceneObject& glass = box({0, 0, 10}, {1, 1, 1});
    glass.getComponent<Renderer>()->material().color.a = 0.5f;
    EXPECT_EQ(gather().seeThrough.size(), 3u * 12);
}

TEST_F(SceneGather, SeesFromTheLowestWholeScreenCameraTheNewestOfEqualOnes) {
    auto camera = [&](const char* name, float depth) -> Camera& {
        auto& c = engine.createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    };
    EXPECT_EQ(viewer::viewingCamera(engine), nullptr);
    Camera& player = camera("Player", 0);
    camera("Weapon", 1);
    // It has the lowest depth of all, so only its small viewport keeps it from being chosen.
    camera("Minimap", -1).setViewport({0, 0, 100, 100});
    EXPECT_EQ(viewer::viewingCamera(engine), &player);
    // Ties with Player at depth 0 and wins by being created later; once its object is inactive the
    // choice falls back to Player, not to Weapon at depth 1.
    Camera& vehicle = camera("Vehicle", 0);
    EXPECT_EQ(viewer::viewingCamera(engine), &vehicle);
    vehicle.object().setActive(false);
    EXPECT_EQ(viewer::viewingCamera(engine), &player);
}

}  // namespace

namespace {

// The player's two cameras: the main view, and a deeper one whose children
// are the gun in hand, a model never imported that stands in as boxes.
TEST(HeldLayer, TheWeaponCamerasChildrenAreDrawnFromItOverTheView) {
    Engine engine;
    SceneObject& eye = engine.createObject("Main Camera");
    eye.addComponent<Camera>();
    SceneObject& weaponEye = engine.createObject("Weapon Camera");
    Camera& held = weaponEye.addComponent<Camera>();
    held.depth = 1;
    held.nearClip = 0.01f;
    SceneObject& kick = engine.createObject("Kick", &weaponEye.transform());
    kick.transform().setLocalPosition({0.2f, -0.2f, 0.3f});
    SceneObject& model = engine.createObject("Model", &kick.transform());
    model.addComponent<Renderer>();
    SceneObject& muzzle = engine.createObject("Muzzle", &kick.transform());
    muzzle.transform().setLocalPosition({0, 0.05f, 0.6f});
    Renderer& flash = engine.createObject("MuzzleFlash", &muzzle.transform()).addComponent<Renderer>();
    // The knife the eye carries, nearer than the main view's near clip.
    SceneObject& knife = engine.createObject("Knife", &eye.transform());
    knife.transform().setLocalPosition({0.15f, -0.2f, 0.4f});
    knife.addComponent<Renderer>();
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 0, 5});
    wall.addComponent<BoxCollider>().setSize({4, 4, 1});
    wall.addComponent<Renderer>();

    viewer::ShownParts shown;
    viewer::findShown(engine, shown);
    ASSERT_EQ(shown.camera, eye.getComponent<Camera>());
    ASSERT_EQ(shown.held, &held);
    EXPECT_EQ(shown.renderers.size(), 1u) << "the wall only";
    EXPECT_EQ(shown.heldRenderers.size(), 3u) << "the gun, its flash and the knife";

    viewer::SceneBatch scene, hand;
    viewer::gatherScene(shown, {shown.camera, 16.f / 9}, scene);
    viewer::gatherScene(shown, {shown.held, 16.f / 9, true}, hand);
    EXPECT_FALSE(scene.closedQuads.empty());
    for (const viewer::Vertex& v : scene.closedQuads) EXPECT_GT(v.z, 4) << "the gun is not in the main view";
    ASSERT_FALSE(hand.closedQuads.empty()) << "the gun's boxes";
    for (const viewer::Vertex& v : hand.closedQuads) EXPECT_LT(v.z, 1.5f) << "the wall is not in the held layer";
    // The barrel reaches the muzzle.
    float front = 0;
    for (const viewer::Vertex& v : hand.closedQuads) front = std::max(front, v.z);
    EXPECT_NEAR(front, 0.9f, 1e-3f);
    EXPECT_EQ(hand.seeThrough.size(), 18u) << "the flash: three crossed quads";
    flash.setEnabled(false);
    viewer::findShown(engine, shown);
    viewer::gatherScene(shown, {shown.held, 16.f / 9, true}, hand);
    EXPECT_TRUE(hand.seeThrough.empty()) << "no flash between shots";
}

}  // namespace

namespace {

// The player's legs, a model never imported, stand in as boxes a player
// looking down sees, always below the eye however low it is; the body that
// only casts the shadow is not drawn.
TEST(PlayerBody, TheLegsShowBelowTheEyeAndTheShadowBodyDoesNot) {
    struct Case {
        const char* what;
        float eyeHeight;  // above the feet
        float highest;    // the top of the drawn body
    } cases[] = {
        {"standing: up to the hips", 1.8f, 1.05f},
        {"crouched low: squeezed below the eye", 0.8f, 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        SceneObject& player = engine.createObject("Player");
        SceneObject& eye = engine.createObject("Main Camera", &player.transform());
        eye.transform().setLocalPosition({0, c.eyeHeight, 0.15f});
        eye.transform().setLocalEulerAngles({80, 0, 0});  // looking down at the feet
        eye.addComponent<Camera>().nearClip = 0.3f;
        engine.createObject("Legs", &player.transform()).addComponent<Renderer>();
        engine.createObject("Shadow Body", &player.transform()).addComponent<Renderer>();
        viewer::ShownParts shown;
        viewer::findShown(engine, shown);
        viewer::SceneBatch batch;
        viewer::gatherScene(shown, {shown.camera, 16.f / 9}, batch);
        ASSERT_FALSE(batch.closedQuads.empty()) << "the legs are seen";
        float lowest = 1e9f, top = -1e9f;
        for (const viewer::Vertex& v : batch.closedQuads) {
            lowest = std::min(lowest, v.y);
            top = std::max(top, v.y);
        }
        EXPECT_NEAR(lowest, 0, 1e-3f) << "down to the feet";
        EXPECT_LE(top, c.highest + 1e-3f);
        // The shadow body alone draws nothing.
        player.transform().find("Legs")->object().setActive(false);
        viewer::findShown(engine, shown);
        viewer::gatherScene(shown, {shown.camera, 16.f / 9}, batch);
        EXPECT_TRUE(batch.closedQuads.empty());
    }
}

// The fog is worked into the faces' colours: a near box keeps its own, a far
// one takes the fog's, and without fog both keep theirs.
TEST(SceneFog, FarFacesFadeIntoTheFogColour) {
    Engine engine;
    engine.createObject("Eye").addComponent<Camera>();
    for (float z : {5.f, 300.f}) {
        SceneObject& o = engine.createObject("Box");
        o.transform().setPosition({0, 0, z});
        o.addComponent<BoxCollider>().setSize({z / 10, z / 10, z / 10});
        o.addComponent<Renderer>().setColor({0, 0, 0, 1});
    }
    viewer::ShownParts shown;
    viewer::findShown(engine, shown);
    const Color fog{0.5f, 0.6f, 0.7f, 1};
    for (float whole : {0.f, 200.f}) {
        SCOPED_TRACE(whole);
        viewer::SceneBatch batch;
        viewer::gatherScene(shown, {shown.camera, 16.f / 9, false, false, fog, whole}, batch);
        ASSERT_FALSE(batch.closedQuads.empty());
        for (const viewer::Vertex& v : batch.closedQuads) {
            const bool far = v.z > 100;
            if (whole > 0 && far) EXPECT_EQ(std::tuple(v.r, v.g, v.b), std::tuple(128, 153, 179)) << "wholly fogged";
            else EXPECT_EQ(std::tuple(v.r, v.g, v.b), std::tuple(0, 0, 0)) << "black as its material";
        }
    }
}

}  // namespace

namespace {

// A bar above a head is drawn while its object is active (the boss's from
// its waking to its fall); a bar of the display is the display's.
TEST(WorldBars, OnlyActiveBarsOutsideTheCanvasesAreInTheWorld) {
    Engine engine;
    SceneObject& boss = engine.createObject("Boss");
    SceneObject& bar = engine.createObject("Health Bar", &boss.transform());
    ProgressBar& health = bar.addComponent<ProgressBar>();
    SceneObject& canvas = engine.createObject("HUD");
    canvas.addComponent<Canvas>();
    engine.createObject("Wave Progress", &canvas.transform()).addComponent<ProgressBar>();
    viewer::ShownParts shown;
    viewer::findShown(engine, shown);
    ASSERT_EQ(shown.worldBars.size(), 1u);
    EXPECT_EQ(shown.worldBars[0], &health);
    bar.setActive(false);
    viewer::findShown(engine, shown);
    EXPECT_TRUE(shown.worldBars.empty()) << "asleep";
}

}  // namespace

namespace {

// A large face is drawn as tiles a few metres across in slightly different
// shades, the same from frame to frame; a small one stays one quad.
TEST(SceneTiles, LargeFacesAreTiledInShadesOfTheirColour) {
    Engine engine;
    engine.createObject("Eye").addComponent<Camera>();
    SceneObject& ground = engine.createObject("Floor");
    ground.transform().setPosition({0, -1, 21});
    ground.addComponent<BoxCollider>().setSize({40, 0.5f, 40});
    ground.addComponent<Renderer>().setColor({0.5f, 0.5f, 0.5f, 1});
    viewer::ShownParts shown;
    viewer::findShown(engine, shown);
    viewer::SceneBatch first, again;
    viewer::gatherScene(shown, {shown.camera, 16.f / 9}, first);
    viewer::gatherScene(shown, {shown.camera, 16.f / 9}, again);
    // The top (10 by 10 tiles) and the near side (10 across, one up).
    EXPECT_EQ(first.closedQuads.size(), (100u + 10u) * 4u);
    std::set<int> shades;
    for (const viewer::Vertex& v : first.closedQuads) shades.insert(v.r);
    EXPECT_GT(shades.size(), 5u) << "tiles differ in shade";
    ASSERT_EQ(first.closedQuads.size(), again.closedQuads.size());
    for (std::size_t i = 0; i < first.closedQuads.size(); ++i)
        EXPECT_EQ(first.closedQuads[i].r, again.closedQuads[i].r);
}

}  // namespace
