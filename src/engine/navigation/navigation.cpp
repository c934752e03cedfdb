/*
 * Builds a walkable mesh from the scene's colliders and moves a crowd of agents over it. A build
 * gathers collider triangles, turns them into one Detour tile with Recast or reuses the bytes of
 * an identical earlier build, then starts a new crowd that the attached agents join. Each frame
 * the crowd moves first and the agents' transforms follow it. Destination, speed and the like live
 * in the agent, so they outlast a rebuild or a wait for a free slot; a negative crowdIndex_ and a
 * null crowdAgent_ go together and mean the agent has no slot.
 */
#include "engine/navigation/navigation.h"
#include "engine/scene/field_table.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

namespace eng {

namespace {

// Detour can be configured with 64-bit references; such a build has to stop here, since the
// header's declarations would no longer match.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned), "the header declares polygon refs as unsigned");

// Detour's default filter includes every flag bit and excludes none, so any non-zero value would
// do; a polygon left at 0 would be skipped by all queries.
constexpr unsigned short kWalkFlag = 1;
// Within this of its destination an agent with no stopping distance has
// arrived: the crowd slows down near the goal and would only creep on.
constexpr float kArrivalSlack = 0.05f;
// Node pool of query_ only. The crowd plans its paths with a query of its own, so this does not
// limit how far agents can search.
constexpr int kMaxQueryNodes = 2048;
// Sizes a stack buffer in pathLength: 256 corners of three floats each. Corners past that are not
// measured.
constexpr int kMaxPathCorners = 256;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

// --- Geometry gathered from the colliders --------------------------------------

struct Geometry {
    // Flat x, y, z triples shared by both index lists. Vertices are not merged: every triangle
    // brings three of its own.
    std::vector<float> verts;
    std::vector<int> ground, obstacles;  // triangles, as vertex indices
    // Outline of a convex obstacle seen from above, cleared from the ground below it.
    struct Footprint {
        std::vector<float> outline;  // (x, y, z) per corner
        // Lowest and highest corner of the obstacle, in world height; buildTile lowers them
        // together with the vertices.
        float bottom, top;
    };
    std::vector<Footprint> footprints;

    // The index is taken before the floats go in: with 9 floats stored, the next vertex gets index
    // 9 / 3 = 3.
    void add(std::vector<int>& into, Vec3 a, Vec3 b, Vec3 c) {
        for (Vec3 v : {a, b, c}) {
            into.push_back(static_cast<int>(verts.size() / 3));
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
    }
    // Adds a triangle wound so that its normal points to `side`.
    void oriented(std::vector<int>& into, Vec3 a, Vec3 b, Vec3 c, Vec3 side) {
        // Swapping two corners flips the normal. The slope test goes by the normal's upward part,
        // so a floor triangle wound the wrong way would not count as walkable.
        if (dot(cross(b - a, c - a), side) < 0) std::swap(b, c);
        add(into, a, b, c);
    }

    void box(const Transform& t, Vec3 center, Vec3 half, bool isGround) {
        Vec3 corner[8];
        // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z: corner 5 is
        // +x, -y, +z. The kFaces table relies on this numbering.
        for (int i = 0; i < 8; ++i)
            corner[i] = t.toWorldPoint(
                center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
        const Vec3 middle = t.toWorldPoint(center);
        // Each row walks around one face, neighbours differing in a single bit, so corners 0-1-2
        // and 0-2-3 of a row split the face in two without overlap. The direction of the walk
        // varies; oriented() settles it.
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        auto& into = isGround ? ground : obstacles;
        for (const auto& f : kFaces) {
            // Outward is measured from the transformed corners, so it also holds when the
            // transform rotates the box or mirrors it with a negative scale.
            const Vec3 outward = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f - middle;
            oriented(into, corner[f[0]], corner[f[1]], corner[f[2]], outward);
            oriented(into, corner[f[0]], corner[f[2]], corner[f[3]], outward);
        }
        // Boxes, and the spheres and capsules that gather() turns into boxes, leave a footprint.
        // Mesh obstacles do not: mesh() adds their triangles alone.
        if (!isGround) footprint(corner, 8);
    }

    // As wound: the front, which (v1 - v0) x (v2 - v0) points to, is the side
    // the physics meets, and the slope test reads it the same way.
    void mesh(const Transform& t, const MeshCollider& m, bool isGround) {
        const auto& v = m.vertices();
        const auto& tris = m.triangles();
        auto& into = isGround ? ground : obstacles;
        const int n = static_cast<int>(v.size());
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
            // Triangles with an index outside the vertex list are dropped one by one; the rest of
            // the mesh still counts. A trailing incomplete triple is ignored by the loop
            // condition.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            add(into, t.toWorldPoint(v[a]), t.toWorldPoint(v[b]), t.toWorldPoint(v[c]));
        }
    }

    // Convex hull of the corners on the ground plane (monotone chain).
    void footprint(const Vec3* corners, int n) {
        std::vector<Vec3> p(corners, corners + n);
        // The chain needs its points ordered by x, then z. Height plays no part, so the upper and
        // lower corners of an upright box sort next to each other as duplicates.
        std::sort(p.begin(), p.end(), [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
        // Positive, negative or zero by which side of the line o-a the point b lies on. Popping at
        // zero as well removes duplicates and points along an edge: the 8 corners of an upright
        // box come out as 4.
        auto turn = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
        std::vector<Vec3> hull(2 * p.size());
        std::size_t k = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
            hull[k++] = p[i];
        }
        // Second half of the outline, walked back from the point before the last. `lower` is fixed
        // before the loop so that popping cannot eat into the finished first half.
        for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
            while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
            hull[k++] = p[i];
        }
        // The way back ends on the starting point, which is already hull[0], so the last entry is
        // cut. Corners that fall on one line leave fewer than 3 points and give no footprint.
        hull.resize(k - 1);
        if (hull.size() < 3) return;
        Footprint f{{}, p.front().y, p.front().y};
        for (const Vec3& c : p) {
            f.bottom = std::min(f.bottom, c.y);
            f.top = std::max(f.top, c.y);
        }
        for (const Vec3& c : hull) f.outline.insert(f.outline.end(), {c.x, c.y, c.z});
        footprints.push_back(std::move(f));
    }
};

// Moves with an enabled rigid body (kinematic ones too), or is an agent or a
// character mover, or part of one.
bool movesItself(const SceneObject& o) {
    // The object itself is looked at first, then each parent up to the root, so a collider on a
    // child of an agent stays out of the mesh too. A disabled rigid body does not count.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const SceneObject& up = t->object();
        if (const RigidBody* body = up.getComponent<RigidBody>(); body && body->enabled()) return true;
        if (up.getComponent<NavigationAgent>() || up.getComponent<CharacterMover>()) return true;
    }
    return false;
}

// On `place` or below it, and active from there down: shown with the place,
// even while the place's own activation is still reaching it.
bool shownWith(const SceneObject& o, const SceneObject& place) {
    // Activity is tested before the match, so the place itself has to be active as well. An object
    // that is not below the place runs out of parents and is left out.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (!t->object().activeSelf()) return false;
        if (&t->object() == &place) return true;
    }
    return false;
}

// Collects the solid colliders of objects that stand still. With a place, only its own subtree
// counts; without one, everything active in the scene does.
Geometry gather(const Engine& engine, const SceneObject* place) {
    Geometry g;
    for (const auto& o : engine.allObjects()) {
        if (!(place ? shownWith(*o, *place) : o->activeInHierarchy()) || o->destroyRequested() || movesItself(*o))
            continue;
        // Decided once per object: all its colliders become ground when a NavigationSurface is
        // found, and obstacles otherwise. Ground is the only source of walkable area, so a scene
        // without a surface yields no mesh.
        const bool isGround = o->getComponentInParent<NavigationSurface>() != nullptr;
        const Transform& t = o->transform();
        for (Collider* c : o->getComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger()) continue;
            if (auto* b = c->as<BoxCollider>()) {
                g.box(t, b->center(), b->size() * 0.5f, isGround);
            } else if (auto* m = c->as<MeshCollider>()) {
                g.mesh(t, *m, isGround);
            } else if (auto* s = c->as<SphereCollider>()) {
                // Round shapes go in as their enclosing boxes. A sphere of radius 0.5 becomes a
                // cube with sides of 1, so agents keep clear of its corners as well.
                g.box(t, s->center(), Vec3::one() * s->radius(), isGround);
            } else if (auto* k = c->as<CapsuleCollider>()) {
                // Half the height, but at least the radius, as a capsule cannot be shorter than
                // its own sphere: radius 0.5 with height 2 gives 1, with height 0.4 it gives 0.5.
                const float r = k->radius(), h = std::max(k->height() * 0.5f, r);
                const auto axis = k->axis();
                g.box(t, k->center(),
                      {axis == CapsuleCollider::Axis::X ? h : r, axis == CapsuleCollider::Axis::Y ? h : r,
                       axis == CapsuleCollider::Axis::Z ? h : r},
                      isGround);
            }
        }
    }
    return g;
}

// --- The Recast build ------------------------------------------------------------

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Builds the data of the single tile, or returns false when nothing is walkable.
bool buildTile(const NavigationSettings& s, Geometry& g, unsigned char*& data, int& size) {
    // Changes `g`: vertices and footprints are lowered in place, so anything that needs the
    // original heights has to read them before this call. On success `data` is a buffer from
    // Detour's allocator that the caller owns.
    if (g.ground.empty()) return false;
    // The rasteriser rounds a surface up to the next cell; half a cell down
    // first makes that a rounding to the nearest, so agents' feet meet
    // floors at whole cell heights exactly instead of floating above them.
    const float lower = 0.5f * s.cellHeight;
    for (std::size_t i = 1; i < g.verts.size(); i += 3) g.verts[i] -= lower;
    for (auto& f : g.footprints) {
        f.bottom -= lower;
        f.top -= lower;
    }
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, rounded to the strict side. With cells 0.25 wide and high, a
    // height of 1.9 takes 8 cells, a climb of 0.4 allows 1, and a radius of 0.35 keeps 2 from
    // walls.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Given in cells, so dividing by the cell size keeps the longest edge at about 12 world units
    // whatever the resolution. The region areas below are plain cell counts and do change with it.
    cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour stores at most six corners per polygon and refuses a tile made with more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    const int nv = static_cast<int>(g.verts.size() / 3);
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    // Keeps floors on the same height steps wherever the lowest vertex lies. With cells of 0.25, a
    // floor at 1.0 is lowered to 0.875, the grid starts at 0.75, and the surface rounds up to
    // exactly 1.0.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch;  // cells at whole multiples of the cell height
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const int nGround = static_cast<int>(g.ground.size() / 3);
    // Starts as unwalkable; the call below marks only the triangles that are flat enough. Steeper
    // ground is still rasterised, as solid matter.
    std::vector<unsigned char> groundAreas(static_cast<std::size_t>(nGround), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.ground.data(), nGround,
                            groundAreas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.ground.data(), groundAreas.data(), nGround, *solid,
                              cfg.walkableClimb))
        return false;
    const int nObstacles = static_cast<int>(g.obstacles.size() / 3);
    // Obstacles keep the null area throughout: they take up space and block headroom but offer
    // nothing to walk on, however flat their tops.
    std::vector<unsigned char> obstacleAreas(static_cast<std::size_t>(nObstacles), RC_NULL_AREA);
    if (nObstacles > 0 && !rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.obstacles.data(), obstacleAreas.data(),
                                                nObstacles, *solid, cfg.walkableClimb))
        return false;
    // The order matters: this filter can make a low step walkable again, so running it after the
    // ledge filter would undo part of that one's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    solid.reset();
    // A closed obstacle is hollow to the rasteriser: clear what lies under it
    // (down to an agent's height below) before the walls are kept at a radius.
    for (const auto& f : g.footprints)
        rcMarkConvexPolyArea(&ctx, f.outline.data(), static_cast<int>(f.outline.size() / 3), f.bottom - s.agentHeight,
                             f.top, RC_NULL_AREA, *chf);
    // Shrinks the walkable area by the agent's radius, so that a path can treat an agent as a
    // point. It must run before the regions are formed, as they are cut from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    // No border (0), because the whole scene is one tile with no neighbours to join up with.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return false;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys) || polys->npolys == 0) return false;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    // The default query filter only visits polygons with a flag it includes.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kWalkFlag;

    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // These three are in world units, unlike their namesakes in cfg, which count cells.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    std::copy(polys->bmin, polys->bmin + 3, p.bmin);
    std::copy(polys->bmax, polys->bmax + 3, p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    return dtCreateNavMeshData(&p, &data, &size);
}

// What a tile is built from, as bytes: the settings of the build and the geometry.
std::string buildKey(const NavigationSettings& s, const Geometry& g) {
    // The bytes are compared exactly, so the smallest change of a vertex means a new build. The
    // settings listed are those buildTile reads; one it starts to use has to be added here, or a
    // tile made with another value would be reused.
    std::string key;
    auto put = [&key](const void* p, std::size_t n) { key.append(static_cast<const char*>(p), n); };
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope})
        put(&f, sizeof f);
    for (const std::vector<int>* list : {&g.ground, &g.obstacles}) {
        // The counts separate the two lists: without them, moving a triangle from ground to
        // obstacles could leave the bytes unchanged.
        const std::size_t n = list->size();
        put(&n, sizeof n);
        put(list->data(), n * sizeof(int));
    }
    put(g.verts.data(), g.verts.size() * sizeof(float));
    for (const Geometry::Footprint& f : g.footprints) {
        put(&f.bottom, sizeof f.bottom);
        put(&f.top, sizeof f.top);
        put(f.outline.data(), f.outline.size() * sizeof(float));
    }
    return key;
}

// Tiles built in this process by what they were built from: a scene loaded
// again (the next run in the same process, a level played twice) skips Recast.
// Recast gives the same tile for the same input, so this changes nothing else.
struct BuiltTiles {
    static constexpr std::size_t kKept = 16;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> tiles;  // most recent last

    // The pointer is good until the next keep(), which may shift or reallocate the list; buildMesh
    // copies from it at once.
    const std::vector<unsigned char>* find(const std::string& key) {
        for (auto& t : tiles)
            if (t.first == key) return &t.second;
        return nullptr;
    }
    void keep(std::string key, const unsigned char* data, int size) {
        // Drops the tile that was built first. A hit in find() does not move its entry, so age
        // counts from the build and not from the last use.
        if (tiles.size() == kKept) tiles.erase(tiles.begin());
        tiles.emplace_back(std::move(key), std::vector<unsigned char>(data, data + size));
    }
};

BuiltTiles& builtTiles() {
    // One cache for the whole process, shared by every Navigation and created at the first build.
    static BuiltTiles tiles;
    return tiles;
}

}  // namespace

// --- Navigation ----------------------------------------------------------------------

void Navigation::Deleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
// Detour's objects come from its own allocator and go back through its matching free functions,
// not through delete.
void Navigation::Deleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void Navigation::Deleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

Navigation::Navigation(Engine& engine, NavigationSettings settings) : engine_(engine), settings_(settings) {}

// Agents may outlive this object. With navigation_ cleared, their own destructor and onDisable no
// longer call back into it.
Navigation::~Navigation() {
    for (NavigationAgent* a : agents_) {
        a->navigation_ = nullptr;
        a->crowdIndex_ = -1;
        a->crowdAgent_ = nullptr;
    }
}

bool Navigation::build(const SceneObject* place) {
    const bool built = buildMesh(place);
    // Set after buildMesh, because dropMesh clears the flag on the way. Without agents the message
    // waits: attach() reports it when the first one arrives.
    failureUntold_ = !built;
    if (!agents_.empty()) reportMissingMesh();
    return built;
}

void Navigation::reportMissingMesh() {
    if (!failureUntold_) return;
    failureUntold_ = false;
    engine_.log("No navigation mesh for scene \"" + engine_.activeSceneName() +
                "\": nothing walkable, agents stand still");
}

// The old mesh goes first, so a failed build leaves none at all rather than an outdated one.
bool Navigation::buildMesh(const SceneObject* place) {
    dropMesh();
    Geometry geometry = gather(engine_, place);
    unsigned char* data = nullptr;
    int size = 0;
    // Has to come before buildTile, which lowers the geometry: a key made afterwards would not
    // match the same scene at its next load.
    std::string key = buildKey(settings_, geometry);
    if (const std::vector<unsigned char>* built = builtTiles().find(key)) {
        size = static_cast<int>(built->size());
        // The mesh frees its tile when it goes, so it gets a copy of its own from Detour's
        // allocator while the cached bytes stay behind.
        data = static_cast<unsigned char*>(dtAlloc(built->size(), DT_ALLOC_PERM));
        if (!data) return false;
        std::copy(built->begin(), built->end(), data);
    } else {
        if (!buildTile(settings_, geometry, data, size)) return false;
        // Kept before the mesh takes the buffer, since Detour writes its links into the tile when
        // it is added.
        builtTiles().keep(std::move(key), data, size);
    }
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        // A mesh that failed to start has not taken over the buffer. Once init succeeds it owns
        // the data, which is why the later failure path only drops the mesh.
        dtFree(data);
        mesh_.reset();
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    crowd_.reset(dtAllocCrowd());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxQueryNodes)) || !crowd_ ||
        !crowd_->init(capacityWanted(), settings_.maxAgentRadius, mesh_.get())) {
        dropMesh();
        return false;
    }
    // Fewer velocity samples than the crowd's default: crowds of hundreds
    // must stay cheap, and the paths stay as smooth to the eye.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    // Before the joins, so that the first agent refused by the new crowd can log it, once per
    // build.
    fullUntold_ = true;
    for (NavigationAgent* a : agents_) join(*a);
    return true;
}

// The crowd's size is fixed when it starts. The largest capacity among active surfaces wins: 50
// and 200 give 200, not 250. With none above zero, the settings decide.
int Navigation::capacityWanted() const {
    int capacity = 0;
    for (const auto& o : engine_.allObjects())
        if (const auto* s = o->getComponent<NavigationSurface>(); s && o->activeInHierarchy())
            capacity = std::max(capacity, s->crowdCapacity);
    return capacity > 0 ? capacity : settings_.maxAgents;
}

void NavigationSurface::fields(FieldTable& t) { t.field<&NavigationSurface::crowdCapacity>("crowdCapacity"); }

void Navigation::dropMesh() {
    failureUntold_ = false;
    fullUntold_ = false;
    waiting_ = 0;
    // Slots and agent pointers die with the crowd, so they are cleared first. heading_ and
    // destination_ stay, and join() sends the agent on its way again after a rebuild. The crowd
    // and the query go before the mesh they refer to.
    for (NavigationAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->crowdAgent_ = nullptr;
    }
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

void Navigation::frameStep(float dt) {
    if (dt <= 0.f || !crowd_) return;
    crowd_->update(dt, nullptr);
    for (NavigationAgent* a : agents_) {
        const dtCrowdAgent* ag = a->crowdAgent_;
        if (!ag) continue;
        // Local positions are compared, so moving a parent does not count as moving the agent: the
        // write below puts the object back at the agent's feet.
        Transform& t = a->object().transform();
        // An object moved by other means takes its agent along, from there on.
        if (t.localPosition() != a->placed_) {
            // The slot is given up and taken again without admitWaiting in between, so no waiting
            // agent can slip into it.
            leave(*a);
            join(*a);
            continue;
        }
        const Vec3 feet = toVec(ag->npos);
        // A standing agent leaves its transform clean, so its colliders need no sync.
        if (t.position() != feet) {
            t.setPosition(feet);
            // Read back rather than computed: the comparison above is exact, and rounding in the
            // conversion to local space would otherwise look like a move.
            a->placed_ = t.localPosition();
        }
        if (!a->heading_) continue;
        // Measured on the ground plane; height is left out. With no stopping distance, offsets of
        // 0.02 and 0.03 give 0.0013, which is within 0.05 squared (0.0025), so the agent has
        // arrived.
        const float dx = feet.x - a->destination_.x, dz = feet.z - a->destination_.z;
        const float reach = std::max(a->stoppingDistance_, kArrivalSlack);
        if (dx * dx + dz * dz <= reach * reach) {
            crowd_->resetMoveTarget(a->crowdIndex_);
            halt(*a);
            a->heading_ = false;
        }
    }
}

// Returns 0 without a mesh or with nothing within queryExtents, and leaves `onMesh` untouched
// then. It uses the crowd's own filter 0, so a point found here is one the agents may walk to.
dtPolyRef Navigation::nearestPoly(Vec3 p, Vec3& onMesh) const {
    if (!query_) return 0;
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {settings_.queryExtents.x, settings_.queryExtents.y, settings_.queryExtents.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // Success with no polygon means nothing was in reach.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, crowd_->getFilter(0), &ref, nearest))) return 0;
    if (ref) onMesh = toVec(nearest);
    return ref;
}

bool Navigation::nearestPoint(Vec3 p, Vec3& onMesh) const { return nearestPoly(p, onMesh) != 0; }

void Navigation::attach(NavigationAgent& a) {
    a.navigation_ = this;
    agents_.push_back(&a);
    join(a);
    reportMissingMesh();
}

void Navigation::detach(NavigationAgent& a) {
    // Noted before leave(), which clears the index. Only an agent that held a slot makes room for
    // another; one that was waiting just lowers the count.
    const bool freesSlot = a.crowdIndex_ >= 0;
    if (crowd_ && !freesSlot) --waiting_;
    leave(a);
    // Off the list before admitWaiting searches it, or the departing agent could be given its own
    // slot back.
    std::erase(agents_, &a);
    a.navigation_ = nullptr;
    if (freesSlot) admitWaiting();
}

void Navigation::admitWaiting() {
    if (waiting_ == 0) return;
    // One slot came free, so one agent is let in: the first in order of attachment. If the crowd
    // refuses it after all, join() counts it as waiting again.
    for (NavigationAgent* a : agents_)
        if (a->crowdIndex_ < 0) {
            --waiting_;
            join(*a);
            return;
        }
}

void Navigation::join(NavigationAgent& a) {
    if (!crowd_) return;
    const Vec3 at = a.transform().position();
    const float pos[3] = {at.x, at.y, at.z};
    dtCrowdAgentParams params;
    fillParameters(a, params);
    // Negative when all slots are taken. The agent then keeps its transform as it is until
    // admitWaiting or the next build tries again.
    a.crowdIndex_ = crowd_->addAgent(pos, &params);
    if (a.crowdIndex_ < 0) {
        ++waiting_;
        if (fullUntold_) {
            fullUntold_ = false;
            engine_.log("Navigation crowd of scene \"" + engine_.activeSceneName() + "\" is full at " +
                        std::to_string(crowd_->getAgentCount()) + " agents: the rest wait for a slot");
        }
        return;
    }
    a.crowdAgent_ = crowd_->getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    // The crowd places an agent on the nearest mesh point; the object follows right away instead
    // of jumping at the next frame step.
    t.setPosition(toVec(a.crowdAgent_->npos));
    a.placed_ = t.localPosition();
    if (a.heading_) requestMove(a);
}

void Navigation::leave(NavigationAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.crowdAgent_ = nullptr;
}

bool Navigation::requestMove(NavigationAgent& a) {
    // Without a slot this is false, but heading_ stays set: the destination is kept, and join()
    // requests it once the agent gets in.
    if (a.crowdIndex_ < 0) return false;
    Vec3 target;
    const dtPolyRef ref = nearestPoly(a.destination_, target);
    // No mesh near the target: the agent stops where it is and forgets the old target too, rather
    // than walking on to it.
    if (!ref) {
        crowd_->resetMoveTarget(a.crowdIndex_);
        halt(a);
        a.heading_ = false;
        return false;
    }
    // From here on the destination is the point on the mesh, so arrival is judged against a place
    // the agent can reach.
    a.destination_ = target;
    const float pos[3] = {target.x, target.y, target.z};
    a.heading_ = crowd_->requestMoveTarget(a.crowdIndex_, ref, pos);
    return a.heading_;
}

void Navigation::fillParameters(const NavigationAgent& a, dtCrowdAgentParams& p) {
    p = {};
    p.radius = a.radius_;
    p.height = a.height_;
    p.maxAcceleration = a.acceleration_;
    // A stopped agent keeps its path and is only denied speed.
    p.maxSpeed = a.stopped_ ? 0.f : a.speed_;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // shortens its path up to 15 units ahead.
    p.collisionQueryRange = a.radius_ * 12.f;
    p.pathOptimizationRange = a.radius_ * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                    (a.stopped_ ? 0 : DT_CROWD_OBSTACLE_AVOIDANCE);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
}

void Navigation::applyParameters(NavigationAgent& a) {
    // Nothing is lost without a slot: join() reads the same fields through fillParameters when the
    // agent gets one.
    if (a.crowdIndex_ < 0) return;
    dtCrowdAgentParams p;
    fillParameters(a, p);
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
}

// Needs an agent with a slot; the callers check that. Clearing the velocities stops it on the
// spot, where it would otherwise slow down only as fast as its acceleration allows.
void Navigation::halt(NavigationAgent& a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    for (float* v : {ag->vel, ag->dvel, ag->nvel}) std::fill(v, v + 3, 0.f);
    ag->desiredSpeed = 0;
}

float Navigation::pathLength(const NavigationAgent& a) const {
    const dtCrowdAgent* ag = a.crowdAgent_;
    // While the route is still being worked out there are no corners to follow, so the straight
    // distance stands in, which may be shorter than the walk.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return distance(toVec(ag->npos), a.destination_);
    float corners[kMaxPathCorners * 3];
    int n = 0;
    query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                             corners, nullptr, nullptr, &n, kMaxPathCorners);
    float length = 0;
    // Adds up the legs between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7, where the
    // straight line would say 5.
    for (int i = 1; i < n; ++i) length += distance(toVec(&corners[3 * (i - 1)]), toVec(&corners[3 * i]));
    return length;
}

// --- NavigationAgent ---------------------------------------------------------------------

NavigationAgent::~NavigationAgent() {
    // Covers an agent destroyed while still attached. After onDisable, navigation_ is already null
    // and nothing happens.
    if (navigation_) navigation_->detach(*this);
}

void NavigationAgent::onEnable() { engine().part<eng::Navigation>().attach(*this); }

void NavigationAgent::onDisable() {
    if (navigation_) navigation_->detach(*this);
}

void NavigationAgent::setting(float& field, float v) {
    // Stored first, as applyParameters reads the fields back from the agent.
    field = v;
    if (navigation_) navigation_->applyParameters(*this);
}

bool NavigationAgent::setDestination(Vec3 target) {
    // Both are set before the request, so an agent that is disabled or has no slot remembers where
    // to go. A false result can thus also mean "later".
    destination_ = target;
    heading_ = true;
    return navigation_ && navigation_->requestMove(*this);
}

void NavigationAgent::stop() {
    // The target and path stay, so resume() only has to give the speed back. The flag also holds
    // for an agent without a slot, which then joins standing still.
    stopped_ = true;
    if (!navigation_ || crowdIndex_ < 0) return;
    navigation_->applyParameters(*this);
    navigation_->halt(*this);
}

void NavigationAgent::resume() {
    stopped_ = false;
    if (navigation_) navigation_->applyParameters(*this);
}

bool NavigationAgent::warp(Vec3 position) {
    // Moved first, because join() takes its starting point from the transform. Leaving and joining
    // discards the old path, and a pending destination is requested again from the new place.
    transform().setPosition(position);
    if (!navigation_ || crowdIndex_ < 0) return false;
    navigation_->leave(*this);
    navigation_->join(*this);
    return isOnNavMesh();
}

bool NavigationAgent::hasPath() const {
    // Also true while the path is still being searched for; only a missing or failed target counts
    // as none.
    const dtCrowdAgent* ag = crowdAgent_;
    return heading_ && ag && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

float NavigationAgent::remainingDistance() const {
    if (!heading_) return 0.f;
    // With no slot there is no path to measure, so this is the straight line from the object.
    if (crowdIndex_ < 0) return distance(transform().position(), destination_);
    return navigation_->pathLength(*this);
}

Vec3 NavigationAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent_;
    return ag ? toVec(ag->vel) : Vec3{};
}

bool NavigationAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = crowdAgent_;
    // An agent added with no mesh in reach still holds a slot, but in the invalid state, so having
    // a slot is not enough.
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavigationAgent::fields(FieldTable& t) {
    t.property<&NavigationAgent::setRadius, &NavigationAgent::radius>("radius").atLeast(0).unit("m");
    t.property<&NavigationAgent::setHeight, &NavigationAgent::height>("height");
    t.property<&NavigationAgent::setSpeed, &NavigationAgent::speed>("speed");
    t.property<&NavigationAgent::setAcceleration, &NavigationAgent::acceleration>("acceleration");
    t.property<&NavigationAgent::setAngularSpeed, &NavigationAgent::angularSpeed>("angularSpeed");
    t.property<&NavigationAgent::setStoppingDistance, &NavigationAgent::stoppingDistance>("stoppingDistance");
}

}  // namespace eng
