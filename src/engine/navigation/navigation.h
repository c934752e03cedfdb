// Navigation: a mesh that Recast builds from the scene's static colliders,
// and agents that Detour's crowd walks over it.
//
// What the mesh is built from (`Navigation::build`):
//   Every enabled, solid (non-trigger) collider on an active object that is
//   static: no enabled rigid body on its object or an ancestor (kinematic
//   bodies are moved by code, so they are left out too), and not part of
//   something that moves itself (an agent or a character mover on the object
//   or an ancestor).
//   - Ground: colliders on an object that carries a `NavigationSurface`, or
//     below one. Their triangles are walkable where Recast's slope test
//     passes. A box's faces count by their outward side, a triangle mesh's
//     by their front, the side (v1 - v0) x (v2 - v0) points to, as in the
//     physics: a floor mesh wound the other way is not walked on.
//   - Obstacles: every other static collider (walls, cover, crates). They are
//     rasterised unwalkable and, for boxes, spheres and capsules, their
//     footprint is cleared from the ground below, so they block however tall
//     they are and their tops are never walked on. A step agents should climb
//     wants a `NavigationSurface`.
//   Boxes give their 12 triangles, meshes their own triangles; spheres and
//   capsules stand in as their bounding boxes.
//   One tile; coordinates go to Recast unchanged (Y is up in both frames,
//   and Recast reads "up" from the numbers, not from a handedness).
//
// Agents (`NavigationAgent`) use their engine's own service. An agent joins the
// crowd when it is enabled and the mesh exists, and when a mesh is built
// while it is enabled; it leaves when disabled or destroyed. The crowd holds
// as many agents as the scene's surfaces ask for (`crowdCapacity`, the largest
// of them); past that an agent waits, standing still, and joins when one
// leaves. The first to wait writes one log line per build.
//
// The frame's navigation step is `step(deltaTime)`: one crowd update with the
// scaled frame time (none at time scale 0), then each agent's feet position
// is written to its object's position.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_part.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace eng {

class Engine;
class NavigationAgent;

struct NavigationSettings {
    // Voxel size of the mesh build.
    float cellSize = 0.25f;
    float cellHeight = 0.125f;
    // The agent the mesh is built for: clearance, distance kept from walls,
    // ledge it can step up or down, steepest walkable slope (degrees).
    float agentHeight = 2.f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    // Crowd capacity when no surface of the scene sets one, and the largest
    // agent radius it places.
    int maxAgents = 512;
    float maxAgentRadius = 1.f;
    // Half size of the box searched for the mesh around a destination.
    Vec3 queryExtents{2.f, 4.f, 2.f};
};

class Navigation : public EnginePart {
public:
    explicit Navigation(Engine& engine, NavigationSettings settings = {});
    static std::unique_ptr<Navigation> create(Engine& engine) { return std::make_unique<Navigation>(engine); }
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Builds the mesh from the scene as it is now (see the header comment),
    // replacing any previous one; enabled agents join the new crowd where
    // they stand and head again for their destinations. False when nothing
    // walkable was found: then there is no mesh and agents stand still, and
    // the first agent left standing by it (one enabled at the build, or the
    // first enabled after) writes one log line naming the active scene.
    // Given a `place`, only the colliders on it and below it count, on the
    // objects active from it down (so a place can build as it is shown, from
    // its own activation): a place shown after the scene's load gets a tile
    // of its own size, wherever the rest of the scene lies.
    bool build(const SceneObject* place = nullptr);

    // The engine's part (engine_part.h). A scene load drops the mesh and the
    // crowd (agents keep their settings and destinations and join again at
    // the next build) and builds anew once the scene is built. The frame's
    // navigation step is one crowd update of `dt` scaled seconds (nothing at
    // 0), then agents' positions to their objects.
    void sceneUnloaded() override { dropMesh(); }
    void sceneBuilt() override { build(); }
    void frameStep(float dt) override;

    bool built() const { return crowd_ != nullptr; }
    // The point of the mesh nearest to `p` within the query extents.
    bool nearestPoint(Vec3 p, Vec3& onMesh) const;

    const NavigationSettings& settings() const { return settings_; }
    // Settings apply at the next build.
    void setSettings(const NavigationSettings& s) { settings_ = s; }

    // The Detour objects, for measurements and debugging; null before a build.
    dtNavMesh* navMesh() const { return mesh_.get(); }
    dtCrowd* crowd() const { return crowd_.get(); }

private:
    friend class NavigationAgent;
    // Drops the mesh and the crowd; agents keep their settings and destinations.
    void dropMesh();
    struct Deleter {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };

    bool buildMesh(const SceneObject* place);
    // The log line of a failed build, once, while an agent stands for it.
    void reportMissingMesh();
    // The crowd capacity the scene's surfaces ask for.
    int capacityWanted() const;
    // The first enabled agent waiting for a slot takes the one freed.
    void admitWaiting();
    void attach(NavigationAgent& a);
    void detach(NavigationAgent& a);
    void join(NavigationAgent& a);
    void leave(NavigationAgent& a);
    // Sends the agent toward its destination; false when it is off the mesh.
    bool requestMove(NavigationAgent& a);
    // The polygon nearest to `p` within the query extents (0: none) and the point on it.
    unsigned nearestPoly(Vec3 p, Vec3& onMesh) const;
    static void fillParameters(const NavigationAgent& a, dtCrowdAgentParams& p);
    void applyParameters(NavigationAgent& a);
    void halt(NavigationAgent& a);
    float pathLength(const NavigationAgent& a) const;

    Engine& engine_;
    NavigationSettings settings_;
    std::unique_ptr<dtNavMesh, Deleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, Deleter> query_;
    std::unique_ptr<dtCrowd, Deleter> crowd_;
    std::vector<NavigationAgent*> agents_;  // enabled agents, in the order they were enabled
    bool failureUntold_ = false;            // the last build failed and no agent has stood for it yet
    bool fullUntold_ = false;               // no agent has waited for a slot since the build
    int waiting_ = 0;                       // enabled agents off a full crowd
};

// Marks the colliders of its object, and of everything below it, as ground
// the navigation mesh is built on.
class NavigationSurface : public Component {
public:
    // Agents the scene's crowd holds at once (0: the navigation's default).
    int crowdCapacity = 0;
    static void fields(FieldTable& t);
};

// Walks its object over the navigation mesh toward a destination. The object's
// position is the agent's feet. Moving the object by other means puts the
// agent there at the next navigation step, as warp() does.
class NavigationAgent : public Component {
public:
    static void fields(FieldTable& t);
    ~NavigationAgent() override;

    // --- Settings (they apply at once) ------------------------------------
    float radius() const { return radius_; }
    void setRadius(float r) { setting(radius_, r); }
    float height() const { return height_; }
    void setHeight(float h) { setting(height_, h); }
    // Top speed, metres per second, and how fast it gets there (m/s²).
    float speed() const { return speed_; }
    void setSpeed(float s) { setting(speed_, s); }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a) { setting(acceleration_, a); }
    // Degrees per second; kept for the behaviours that turn their object.
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float a) { angularSpeed_ = a; }
    // It has arrived when its distance to the destination, measured on the
    // ground plane, is at most this; then it stops at once.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d) { stoppingDistance_ = d; }

    // --- Moving -----------------------------------------------------------
    // Heads for the point of the mesh nearest to `target`. False when there
    // is none within the query extents (it then stays where it is) or when
    // the agent is not on a mesh yet (it heads there once it joins one).
    bool setDestination(Vec3 target);
    // Where it is heading: the point on the mesh once one was found.
    Vec3 destination() const { return destination_; }
    // Holds it where it is, keeping its destination; resume() walks on.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }
    // Puts it at the mesh point nearest to `position` (or at `position` when
    // there is no mesh there, where it cannot move); it keeps heading for its
    // destination. True when it stands on the mesh.
    bool warp(Vec3 position);

    // Heading for a destination it has a path to (stopped or not); false
    // once arrived, without a destination, or when no path was found.
    bool hasPath() const;
    // Length of the path still ahead (the straight distance while a path is
    // being planned); 0 when it is not heading anywhere.
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;
    void setting(float& field, float v);

    float radius_ = 0.5f;
    float height_ = 2.f;
    float speed_ = 3.5f;
    float acceleration_ = 8.f;
    float angularSpeed_ = 120.f;
    float stoppingDistance_ = 0.f;

    Navigation* navigation_ = nullptr;  // while enabled and the service lives
    int crowdIndex_ = -1;               // slot in the crowd while on it
    const dtCrowdAgent* crowdAgent_ = nullptr;
    Vec3 destination_;
    bool heading_ = false;  // has a destination it has not reached
    bool stopped_ = false;
    Vec3 placed_;  // local position the last step gave its object
};

}  // namespace eng
