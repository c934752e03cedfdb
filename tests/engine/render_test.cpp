// Meshes and their merging, the world matrix of a transform, and a camera's
// viewport.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"

namespace {

using namespace eng;

// Comparing the distance lets one check cover all three axes, and the message prints the point
// actually reached, since a distance alone would not show which axis is off.
void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(distance(got, want), 0, 1e-4f) << what << ": got " << got.x << ", " << got.y << ", " << got.z;
}

TEST(WorldMatrixTest, MapsLikeTheTransformThroughScaledTurnedParentsAndInvertsBack) {
    Engine e;
    SceneObject& root = e.createObject("Root");
    root.transform().setPosition({3, -2, 5});
    root.transform().setEulerAngles({10, 40, -25});
    root.transform().setLocalScale({2, 0.5f, 3});
    SceneObject& child = e.createObject("Child", &root.transform());
    child.transform().setLocalPosition({1, 2, -1});
    child.transform().setLocalEulerAngles({-30, 15, 70});
    child.transform().setLocalScale({1, 2, 1});

    const Mat4 toWorld = child.transform().worldMatrix();
    const Mat4 toLocal = child.transform().inverseWorldMatrix();
    // The origin isolates the translation, the unit x point adds one axis of turn and scale, and
    // the last two mix signs and fractions on all axes.
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0.5f, -2, 3), Vec3(-4, 1, 1)}) {
        const std::string at = std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z);
        // The expected point is built by hand in the order scale, turn, move, and then handed to
        // the parent. Because the root scales its axes unevenly after the child has turned, the
        // result is sheared, so a world matrix rebuilt from one position, rotation and scale would
        // miss these points.
        expectNear(
            toWorld.applyToPoint(p),
            root.transform().toWorldPoint(child.transform().localPosition() +
                                          child.transform().localRotation() * scale(child.transform().localScale(), p)),
            "to world " + at);
        expectNear(toLocal.applyToPoint(toWorld.applyToPoint(p)), p, "and back " + at);
    }
    // A y scale of 0 drops every point onto a plane, so the determinant is 0 and dividing by it
    // would give infinities or NaN.
    const Mat4 flat = Mat4::translationRotationScale({1, 2, 3}, {}, {1, 0, 1});
    EXPECT_EQ(flat.inverseAffine().m[0][0], 0) << "a flattened matrix has no inverse: zero";
}

// A unit square (two triangles) and, as sub-mesh 1, one triangle on a vertex
// of its own.
MeshRef square() {
    auto m = std::make_shared<Mesh>();
    m->name = "Square";
    // Vertices 0 to 3 are the square's corners; vertex 4 is used by sub-mesh 1 alone. That
    // sub-mesh names it between 1 and 2, so numbering by first use and numbering by vertex order
    // give different results.
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}};
    m->subMeshes = {{0, 1, 2, 0, 2, 3}, {1, 4, 2}};
    return m;
}

TEST(MergeMeshesTest, PartsBringTheVerticesTheirSubMeshUsesMovedAndTheirTrianglesRenumbered) {
    const MeshRef sq = square();
    // Scale comes first, then turn, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then
    // (10, 0, -2).
    const Mat4 moved = Mat4::translationRotationScale({10, 0, 0}, Quat::euler(0, 90, 0), {2, 2, 2});
    // One negative scale gives a negative determinant, which would turn the triangles inside out
    // if their winding were kept.
    const Mat4 mirrored = Mat4::translationRotationScale({0, 0, 0}, {}, {-1, 1, 1});
    const std::vector<MeshPart> parts = {{sq, moved, 0}, {sq, Mat4::identity(), 1}, {sq, mirrored, 0}};
    const Mesh merged = mergeMeshes(parts, "Merged");

    EXPECT_EQ(merged.name, "Merged");
    ASSERT_EQ(merged.subMeshes.size(), 1u) << "a single sub-mesh";
    ASSERT_EQ(merged.vertices.size(), 4u + 3u + 4u) << "only the vertices each sub-mesh uses";
    expectNear(merged.vertices[1], {10, 0, -2}, "square (1, 0, 0) doubled and turned 90°, moved");
    expectNear(merged.vertices[2], {10, 2, -2}, "square (1, 1, 0)");
    // The second part uses vertices 1, 2 and 4, which land at 4, 5 and 6 behind the first part's
    // four.
    expectNear(merged.vertices[6], {5, 5, 5}, "the second sub-mesh's own vertex, last in vertex order");
    expectNear(merged.vertices[9], {-1, 1, 0}, "mirrored (1, 1, 0)");
    // The second part's 1, 4, 2 turns into 4, 6, 5. The mirrored part starts at 7, so 0, 1, 2
    // would be 7, 8, 9 and is written 7, 9, 8 with its last two corners swapped.
    EXPECT_EQ(merged.subMeshes[0], (std::vector<int>{0, 1, 2, 0, 2, 3,  //
                                                     4, 6, 5,           //
                                                     7, 9, 8, 7, 10, 9}))
        << "renumbered in part order; the mirrored part winds back";
    EXPECT_EQ(merged.triangleCount(), 5u);

    // Merging nothing still gives one sub-mesh, an empty one, so a reader of sub-mesh 0 needs no
    // special case.
    const Mesh none = mergeMeshes({});
    EXPECT_TRUE(none.vertices.empty());
    ASSERT_EQ(none.subMeshes.size(), 1u);
    EXPECT_TRUE(none.subMeshes[0].empty());
}

TEST(MergeMeshesTest, AMissingMeshSubMeshOrVertexIsNamed) {
    auto broken = std::make_shared<Mesh>(*square());
    broken->name = "Broken";
    // The mesh has vertices 0 to 4, so 0 and 1 are good and the error must come from the third
    // index.
    broken->subMeshes[1] = {0, 1, 7};
    const struct Case {
        MeshPart part;
        const char* message;
    } cases[] = {
        {{nullptr, {}, 0}, "mergeMeshes: a part has no mesh"},
        {{square(), {}, 2}, "mergeMeshes: mesh \"Square\" has no sub-mesh 2"},
        {{broken, {}, 1}, "mergeMeshes: mesh \"Broken\" has no vertex 7"},
    };
    for (const Case& c : cases) {
        try {
            // The braces make a view of one part from a pointer and a count.
            mergeMeshes({&c.part, 1});
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(RendererTest, AMeshRendererStartsWithACopyOfItsFirstMaterial) {
    Engine e;
    const MaterialRef brick = makeMaterial({makeTexture("Brick"), Color(1, 0, 0)});
    auto& r = e.createObject("Wall").addComponent<Renderer>(square(), std::vector<MaterialRef>{brick, nullptr});
    // The first material is the shared object itself, and the renderer's own one starts with the
    // same texture. The null second entry is accepted.
    EXPECT_EQ(r.firstMaterial(), brick);
    EXPECT_EQ(r.material().mainTexture, brick->mainTexture);
    r.setColor(Color(0, 1, 0));
    EXPECT_EQ(brick->color, Color(1, 0, 0)) << "tinting one renderer leaves the shared material alone";
}

TEST(CameraTest, TheViewportIsTheWholeScreenUntilSet) {
    Engine e;
    e.screen().width = 800;
    e.screen().height = 600;
    auto& camera = e.createObject("Camera").addComponent<Camera>();
    EXPECT_EQ(camera.viewport().width, 800);
    EXPECT_EQ(camera.viewport().height, 600);
    camera.setViewport({10, 20, 30, 40});
    // The screen grows after the viewport was set, so a viewport still following it would report
    // 1024 instead of 30.
    e.screen().width = 1024;
    EXPECT_EQ(camera.viewport().x, 10);
    EXPECT_EQ(camera.viewport().width, 30);
}

}  // namespace
