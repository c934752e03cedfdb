// The object pool and mesh combining.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/media/render.h"
#include "world/combine_meshes.h"
#include "world/pool_manager.h"
#include "world_scene.h"

namespace {

using namespace world_test;

TEST(PoolManagerTest, HandsOutInactiveCopiesInOrderAndGrowsOnlyWhenAllowed) {
    // Both settings run the same steps and part ways only when no inactive copy is left.
    for (bool canGrow : {false, true}) {
        SCOPED_TRACE(canGrow ? "may grow" : "fixed");
        WorldScene s;
        auto& pool = s.engine.createObject("Pool").addComponent<PoolManager>();
        pool.pooledObject = marker("Crate");
        pool.canGrow = canGrow;
        // The static pointer is checked before any frame has run, while the copies are not there
        // until the first frame.
        EXPECT_EQ(PoolManager::current, &pool) << "set at creation";
        s.frames(1);
        ASSERT_EQ(pool.pooledObjects.size(), 20u);
        EXPECT_EQ(s.count("Crate"), 20u);

        std::set<eng::SceneObject*> handedOut;
        for (int i = 0; i < 20; ++i) {
            // The pool hands out the first inactive copy but does not activate it. Until the
            // caller does, the next call would return the same copy again.
            eng::SceneObject* copy = pool.GetPooledObject();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy, pool.pooledObjects[static_cast<std::size_t>(i)].get()) << "in list order";
            EXPECT_FALSE(copy->activeSelf());
            copy->setActive(true);
            handedOut.insert(copy);
        }
        // A set drops duplicates, so a size of 20 proves that no copy was handed out twice.
        EXPECT_EQ(handedOut.size(), 20u);

        eng::SceneObject* extra = pool.GetPooledObject();
        if (!canGrow) {
            EXPECT_EQ(extra, nullptr) << "all in use";
            EXPECT_EQ(pool.pooledObjects.size(), 20u);
        } else {
            ASSERT_NE(extra, nullptr);
            // This differs from the stored copies, which come inactive. Being active already, the
            // new one counts as in use and is passed over by the next call.
            EXPECT_TRUE(extra->activeSelf()) << "a new copy comes active";
            ASSERT_EQ(pool.pooledObjects.size(), 21u);
            EXPECT_EQ(pool.pooledObjects[20], extra);
        }

        // With all the others active, number seven is the sole candidate, so the search from the
        // front must stop at it. There is no return call: deactivating is enough.
        eng::SceneObject* seventh = pool.pooledObjects[6].get();
        seventh->setActive(false);
        EXPECT_EQ(pool.GetPooledObject(), seventh) << "back in the pool once its user deactivates it";
        // Destroying it takes away the one free copy, so the next request is again made with none
        // left.
        s.engine.destroy(*seventh);
        s.frames(1);
        eng::SceneObject* next = pool.GetPooledObject();
        EXPECT_EQ(next, canGrow ? pool.pooledObjects.back().get() : nullptr) << "a destroyed copy is passed over";
        // The destroyed copy keeps its slot in the list. The growing pool therefore counts 20 +
        // the extra one + this new one = 22, and the fixed one stays at 20.
        EXPECT_EQ(pool.pooledObjects.size(), canGrow ? 22u : 20u);
    }
}

TEST(PoolManagerTest, ALaterPoolReplacesTheCurrentOne) {
    WorldScene s;
    auto& first = s.engine.createObject("Pool A").addComponent<PoolManager>();
    auto& second = s.engine.createObject("Pool B").addComponent<PoolManager>();
    EXPECT_EQ(PoolManager::current, &second);
    // Destroying the later pool does not bring the first one back as current, although it still
    // exists.
    s.engine.destroy(second.object());
    s.frames(1);
    EXPECT_FALSE(PoolManager::current) << "a destroyed pool reads as none";
    EXPECT_EQ(first.pooledObjects.size(), 0u) << "no template, no copies";
}

// A unit square in the XY plane as two triangles, with a second sub-mesh of
// one triangle on two of its own vertices and one shared.
eng::MeshRef square() {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "Square";
    // Vertices 0 to 3 are the square; 4 and 5 are used by the second sub-mesh alone, so they must
    // not turn up in a mesh combined from the first.
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    m->subMeshes = {{0, 1, 2, 0, 2, 3}, {1, 4, 5}};
    return m;
}

TEST(CombineMeshesTest, MeshesSharingAMaterialBecomeOneCombinedMeshInTheRootsSpace) {
    WorldScene s;
    const eng::MaterialRef brick = eng::makeMaterial({eng::makeTexture("Brick")});
    const eng::MaterialRef stone = eng::makeMaterial({eng::makeTexture("Stone")});
    const eng::MaterialRef moss = eng::makeMaterial({eng::makeTexture("Moss")});
    eng::SceneObject& root = s.engine.createObject("Ruin");
    // The root is moved and turned so that its own space differs from the world's; vertices left
    // in world space would fail the comparison below.
    root.transform().setPosition({10, 0, 0});
    root.transform().setEulerAngles({0, 90, 0});
    auto part = [&](const char* name, eng::Vec3 at, std::vector<eng::MaterialRef> materials,
                    eng::Transform* parent) -> eng::SceneObject& {
        eng::SceneObject& o = s.engine.createObject(name, parent);
        o.transform().setLocalPosition(at);
        o.addComponent<eng::Renderer>(square(), std::move(materials));
        return o;
    };
    eng::SceneObject& wallA = part("Wall A", {0, 0, 1}, {brick}, &root.transform());
    // This wall hangs below the other one, so the combining has to search the whole tree under the
    // root, and the wall's vertices pass through two local transforms.
    eng::SceneObject& wallB = part("Wall B", {0, 2, 0}, {brick}, &wallA.transform());
    wallB.transform().setLocalScale({2, 1, 1});
    wallB.transform().setLocalEulerAngles({0, 0, 90});
    // Two materials for two sub-meshes: stone belongs to the first, moss to the second.
    eng::SceneObject& pillar = part("Pillar", {3, 0, 0}, {stone, moss}, &root.transform());
    eng::SceneObject& hidden = part("Hidden", {5, 0, 0}, {brick}, &root.transform());
    hidden.setActive(false);
    // No material to draw with: left out, and left showing rather than lost.
    eng::SceneObject& bare = part("Bare", {7, 0, 0}, {}, &root.transform());
    root.addComponent<CombineMeshes>();
    s.frames(1);

    // Children made: one per material, in the order met.
    std::vector<eng::Renderer*> combined;
    for (std::size_t i = 0; i < root.transform().childCount(); ++i) {
        eng::SceneObject& child = root.transform().child(i).object();
        // The original parts are still children of the root, so the new ones are told apart by
        // name.
        if (child.name() != "Combined mesh") continue;
        EXPECT_EQ(child.transform().localPosition(), eng::Vec3());
        EXPECT_EQ(child.transform().localScale(), eng::Vec3::one());
        combined.push_back(child.getComponent<eng::Renderer>());
    }
    // Moss gets an object too, although no part has it as its first material.
    ASSERT_EQ(combined.size(), 3u);
    EXPECT_EQ(combined[0]->meshMaterials, std::vector<eng::MaterialRef>{brick});
    EXPECT_EQ(combined[1]->meshMaterials, std::vector<eng::MaterialRef>{stone});
    EXPECT_EQ(combined[2]->meshMaterials, std::vector<eng::MaterialRef>{moss});

    // Brick: the first sub-mesh of both walls, in the root's own space.
    const eng::Mesh& bricks = *combined[0]->mesh;
    ASSERT_EQ(bricks.subMeshes.size(), 1u);
    // Indices of the second wall are shifted by the four vertices already added: 0, 1, 2, 0, 2, 3
    // becomes 4, 5, 6, 4, 6, 7.
    EXPECT_EQ(bricks.subMeshes[0], (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    ASSERT_EQ(bricks.vertices.size(), 8u);
    const eng::MeshRef source = square();
    for (std::size_t v = 0; v < 4; ++v) {
        // Each wall is paired with the place of its first vertex in the combined list: 0 for Wall
        // A, 4 for Wall B.
        for (const auto& [wall, offset] : {std::pair{&wallA, 0u}, std::pair{&wallB, 4u}}) {
            const eng::Vec3 expected =
                root.transform().toLocalPoint(wall->transform().toWorldPoint(source->vertices[v]));
            const eng::Vec3 got = bricks.vertices[v + offset];
            EXPECT_NEAR(eng::distance(got, expected), 0, 1e-5f) << wall->name() << " vertex " << v;
        }
    }
    // Index 5 is Wall B's vertex 1. (1, 0, 0) is doubled to (2, 0, 0), rolled by 90 degrees to (0,
    // 2, 0), raised by 2 to (0, 4, 0), and moved by Wall A's offset to (0, 4, 1).
    EXPECT_NEAR(eng::distance(bricks.vertices[5], {0, 4, 1}), 0, 1e-5f)
        << "Wall B's (1, 0, 0): doubled, rolled up, raised";

    // The square's first sub-mesh has two triangles; a count of 3 would mean that the second one
    // had been merged in as well.
    EXPECT_EQ(combined[1]->mesh->triangleCount(), 2u) << "the pillar's first sub-mesh only";
    EXPECT_TRUE(combined[2]->mesh->vertices.empty()) << "a material met only second gets an empty mesh";
    EXPECT_EQ(combined[2]->mesh->triangleCount(), 0u);

    // The sources keep their renderers, switched off, so that the same surfaces are not drawn
    // twice.
    for (eng::SceneObject* o : {&wallA, &wallB, &pillar}) {
        auto* r = o->getComponent<eng::Renderer>();
        ASSERT_NE(r, nullptr) << o->name() << " is kept";
        EXPECT_FALSE(r->enabled()) << o->name();
    }
    // Its brick was not merged either, as the eight vertices above come from the two walls alone,
    // so hiding it would lose it once it is activated.
    EXPECT_TRUE(hidden.getComponent<eng::Renderer>()->enabled()) << "inactive parts are left alone";
    EXPECT_TRUE(bare.getComponent<eng::Renderer>()->enabled());
}

}  // namespace
