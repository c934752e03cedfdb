// The broadphase: Bullet's two trees, with colliders that have no body kept
// in the resting one.
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// Colliders without a body (solid or trigger) pair only with bodies, movers
// and triggers on bodies. Those are in the moving set at every step: kinematic
// bodies, movers and triggers on bodies never rest, and awake bodies refresh
// their boxes each step (a solid moving into a sleeping body wakes it; a
// trigger, as ever, meets sleeping bodies only once they wake). So colliders
// without a body stay in the resting set even while they move: a crowd's hit
// boxes and claws cost a tree update each, not a search for neighbours they
// cannot pair with. Pairs are sought once per step, from the moving set.
class Broadphase final : public btDbvtBroadphase {
    // How far a resting-set box may stray before its tree node is redone; a
    // walking crowd redoes each every few frames.
    static constexpr btScalar kRestingMargin = 0.15f;

public:
    Broadphase() { m_deferedcollide = true; }

    void setAabb(btBroadphaseProxy* p, const btVector3& lo, const btVector3& hi, btDispatcher* d) override {
        auto* proxy = static_cast<btDbvtProxy*>(p);
        const int g = static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex3();
        if (g != group::Static && g != group::StaticTrigger) return btDbvtBroadphase::setAabb(p, lo, hi, d);
        btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        if (proxy->stage == STAGECOUNT) {
            m_sets[1].update(proxy->leaf, box, kRestingMargin);
        } else {
            unlink(proxy, m_stageRoots[proxy->stage]);
            m_sets[0].remove(proxy->leaf);
            proxy->leaf = m_sets[1].insert(box, proxy);
            proxy->stage = STAGECOUNT;
            link(proxy, m_stageRoots[STAGECOUNT]);
        }
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        m_needcleanup = true;
    }

private:
    static void link(btDbvtProxy* p, btDbvtProxy*& list) {
        p->links[0] = nullptr;
        p->links[1] = list;
        if (list) list->links[0] = p;
        list = p;
    }
    static void unlink(btDbvtProxy* p, btDbvtProxy*& list) {
        if (p->links[0]) p->links[0]->links[1] = p->links[1];
        else list = p->links[1];
        if (p->links[1]) p->links[1]->links[0] = p->links[0];
    }
};

}  // namespace

std::unique_ptr<btDbvtBroadphase> World::makeBroadphase() { return std::make_unique<Broadphase>(); }

}  // namespace eng
