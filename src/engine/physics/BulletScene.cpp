#include "engine/physics/BulletScene.h"

#include "engine/core/Random.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/LeanDynamicsWorld.h"
#include "engine/physics/PlanarContactSolver.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

// Pooled manifolds and contact algorithms, about 1 KB a pair and allocated up front: enough for a pile of
// some two thousand cubes (about four pairs a cube) without going to the heap for every new pair. Past that,
// Bullet takes the extra ones from the heap.
constexpr int ContactPoolSize = 8192;
// Passes of the contact solver per step. Bullet's 10 is more than light cubes need; with fewer than 6 a tall
// pile trembles and never falls asleep.
constexpr int SolverIterations = 6;
// Overlaps deeper than this are undone by moving the bodies apart rather than by pushing them.
constexpr btScalar SplitImpulseDepth = btScalar(-0.2);
// How much larger than its bounds a moved still object's broadphase entry is made, as a share of its
// bounds' smallest side: enough for a picture's cube to take a new depth (up to 0.3) and turn (up to 8
// degrees about y) without leaving its entry.
constexpr btScalar StillSlack = btScalar(0.4);
// The solver stops early once no contact changes a velocity by more than about a millimetre per second.
constexpr btScalar SolverResidual = btScalar(1e-6);

// A still object that only riding triggers can meet: a picture's cube. Bullet would search both of its trees
// for the pairs of every one that arrives or moves; the few riding triggers search for them instead.
bool MeetsOnlyRidingTriggers(int group, int mask) {
    return group == collision_groups::Static && mask == collision_groups::BodyTrigger;
}

// Makes the pairs of one proxy with whatever its bounds overlap, as Bullet does for a proxy that arrives.
struct PairsOf : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
    PairsOf(btDbvtBroadphase& b, btDbvtProxy& p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == &proxy) {
            return;
        }
        // Bullet names a pair's proxies in the order they were made.
        btDbvtProxy* first = &proxy;
        if (first->m_uniqueId > other->m_uniqueId) {
            std::swap(first, other);
        }
        broadphase.m_paircache->addOverlappingPair(first, other);
    }
};

void Wake(btBroadphaseProxy* proxy) {
    auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (body && !body->isStaticOrKinematicObject()) {
        body->activate();
    }
}

} // namespace

class BulletScene::BatchPairCache : public btHashedOverlappingPairCache {
public:
    bool SkipProxyScans = false;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!SkipProxyScans) {
            btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        }
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!SkipProxyScans) {
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        }
    }
};

void ConfigureContactSolver(btContactSolverInfo& solver) {
    solver.m_numIterations = SolverIterations;
    solver.m_leastSquaresResidualThreshold = SolverResidual;
    // Shallow overlaps, like those at the bottom of a pile, are pushed apart through the velocities, which
    // lets a pile come to rest; only deep ones (a box grown or moved into another) take the separate position
    // pass, so they separate without flying apart.
    solver.m_splitImpulse = 1;
    solver.m_splitImpulsePenetrationThreshold = SplitImpulseDepth;
}

BulletScene::BulletScene() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = ContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = ContactPoolSize;
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(PlanarBoxAlgorithm);
    _configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _planarBoxes.store = &_store;
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_planarBoxes);
    _pairCache = std::make_unique<BatchPairCache>();
    _broadphase = std::make_unique<btDbvtBroadphase>(_pairCache.get());
    _solver = std::make_unique<PlanarContactSolver>();
    _solver->SetStore(&_store);
    _dynamics = std::make_unique<LeanDynamicsWorld>(_dispatcher.get(), _broadphase.get(), *_solver,
                                                    _configuration.get());
    // Still objects keep their bounds until they are moved on purpose (QueueMoved).
    _dynamics->setForceUpdateAllAabbs(false);
    ConfigureContactSolver(_dynamics->getSolverInfo());
}
BulletScene::~BulletScene() {
    Flush();
    btCollisionObjectArray& objects = _dynamics->getCollisionObjectArray();
    while (objects.size() > 0) {
        _dynamics->removeCollisionObject(objects[objects.size() - 1]);
    }
}

bool BulletScene::HasRequest(const btCollisionObject& object) const {
    const int index = object.getUserIndex3();
    return index >= 0 && static_cast<size_t>(index) < _requests.size() &&
           _requests[static_cast<size_t>(index)].object == &object;
}

BulletScene::Request& BulletScene::RequestFor(btCollisionObject& object) {
    if (HasRequest(object)) {
        return _requests[static_cast<size_t>(object.getUserIndex3())];
    }
    object.setUserIndex3(static_cast<int>(_requests.size()));
    Request& r = _requests.emplace_back();
    r.object = &object;
    return r;
}

void BulletScene::QueueAdd(btCollisionObject& object, int group, int mask) {
    Request& r = RequestFor(object);
    r.flags = (r.flags & ~Remove) | Add;
    r.group = group;
    r.mask = mask;
}

void BulletScene::QueueRemove(btCollisionObject& object, std::unique_ptr<btCollisionObject> owned,
                              std::shared_ptr<btCollisionShape> keep) {
    Request& r = RequestFor(object);
    r.flags = Remove;
    if (owned) {
        r.owned = std::move(owned);
    }
    if (keep) {
        _keep.push_back(std::move(keep));
    }
}

void BulletScene::QueueMoved(btCollisionObject& object) {
    Request& r = RequestFor(object);
    if (!(r.flags & Remove)) {
        r.flags |= Moved;
    }
}

void BulletScene::MoveStillOrQueue(btCollisionObject& object) {
    // Such an object pairs with riding triggers alone, and they are never bodies to wake: a move inside its
    // entry leaves the broadphase and every pair as they were. Any other request for it waits for the flush.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    btVector3 min, max;
    if (proxy && MeetsOnlyRidingTriggers(proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask) &&
        !HasRequest(object) && InsideItsEntry(object, min, max)) {
        return;
    }
    QueueMoved(object);
}

void BulletScene::QueueReshaped(btCollisionObject& object, std::shared_ptr<btCollisionShape> oldShape) {
    Request& r = RequestFor(object);
    if (!(r.flags & Remove)) {
        r.flags |= Reshaped;
    }
    if (oldShape) {
        _keep.push_back(std::move(oldShape));
    }
}

void BulletScene::AddToWorld(btCollisionObject& object, int group, int mask) {
    _broadphase->m_deferedcollide = MeetsOnlyRidingTriggers(group, mask);
    if (auto* body = btRigidBody::upcast(&object)) {
        _dynamics->addRigidBody(body, group, mask);
    } else {
        _dynamics->addCollisionObject(&object, group, mask);
    }
    _broadphase->m_deferedcollide = false;
    if (group == collision_groups::BodyTrigger) {
        _ridingTriggers.push_back(&object);
    }
}

void BulletScene::RemoveFromWorld(btCollisionObject& object) {
    std::erase(_ridingTriggers, &object);
    _dynamics->removeCollisionObject(&object);
}

void BulletScene::PairRidingTriggers() {
    for (btCollisionObject* trigger : _ridingTriggers) {
        auto& proxy = *static_cast<btDbvtProxy*>(trigger->getBroadphaseHandle());
        const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
        PairsOf pairs(*_broadphase, proxy);
        for (btDbvt& tree : _broadphase->m_sets) {
            tree.collideTV(tree.m_root, bounds, pairs);
        }
    }
}

void BulletScene::Flush() {
    if (_requests.empty()) {
        return;
    }
    std::vector<Request*> touched;
    std::vector<Request*> additions;
    std::vector<btCollisionObject*> removals;
    for (Request& r : _requests) {
        btCollisionObject& object = *r.object;
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (r.flags & Remove) {
            if (proxy) {
                removals.push_back(&object);
                touched.push_back(&r);
            }
            continue;
        }
        if ((r.flags & Add) && proxy &&
            (proxy->m_collisionFilterGroup != r.group || proxy->m_collisionFilterMask != r.mask)) {
            // The broadphase only looks for new pairs when an object moves, so a new filter needs a fresh
            // entry. Rare (a trigger gaining a body, a body turning kinematic): the slow path will do.
            RemoveFromWorld(object);
            proxy = nullptr;
        }
        if ((r.flags & Add) && !proxy) {
            additions.push_back(&r);
            continue;
        }
        if (proxy && (r.flags & Moved)) {
            btRigidBody::upcast(&object) ? _dynamics->updateSingleAabb(&object) : MoveStill(object);
        }
        if (proxy) {
            touched.push_back(&r);
        }
    }
    // The broadphase tree grows lopsided when thousands of neighbours arrive row by row, as a picture's cubes
    // do, and every later insertion then walks deep; in a scrambled (but always the same) order it stays
    // shallow.
    RandomStream scramble(1);
    scramble.Shuffle(additions);
    for (Request* r : additions) {
        AddToWorld(*r->object, r->group, r->mask);
        _stillsAwaitingPairs = _stillsAwaitingPairs || MeetsOnlyRidingTriggers(r->group, r->mask);
        touched.push_back(r);
    }
    if (_stillsAwaitingPairs) {
        _stillsAwaitingPairs = false;
        PairRidingTriggers();
    }
    SweepPairs(touched);
    _pairCache->SkipProxyScans = true;
    for (btCollisionObject* object : removals) {
        RemoveFromWorld(*object);
    }
    _pairCache->SkipProxyScans = false;
    for (Request& r : _requests) {
        r.object->setUserIndex3(-1);
    }
    _requests.clear();
    _keep.clear();
}

// A still object moved by hand keeps its broadphase entry while its bounds stay inside it; when they leave
// it, the entry is made that much larger than the bounds. A picture rebuilt in place (every cube at a new
// depth and turn, within a fraction of its size) then costs the broadphase nothing, where updating 6,400
// entries, each tested against both of the broadphase's trees, made the frame after a rebuild take
// several milliseconds.
bool BulletScene::InsideItsEntry(const btCollisionObject& object, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= margin;
    max += margin;
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    return TestAabbAgainstAabb2(proxy.m_aabbMin, proxy.m_aabbMax, min, max) &&
           min.x() >= proxy.m_aabbMin.x() && min.y() >= proxy.m_aabbMin.y() &&
           min.z() >= proxy.m_aabbMin.z() && max.x() <= proxy.m_aabbMax.x() &&
           max.y() <= proxy.m_aabbMax.y() && max.z() <= proxy.m_aabbMax.z();
}

void BulletScene::MoveStill(btCollisionObject& object) {
    btVector3 min, max;
    if (InsideItsEntry(object, min, max)) {
        return;
    }
    btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const btVector3 size = max - min;
    const btScalar slack = StillSlack * std::min({size.x(), size.y(), size.z()});
    const bool deferred = MeetsOnlyRidingTriggers(proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
    _broadphase->m_deferedcollide = deferred;
    _broadphase->setAabb(&proxy, min - btVector3(slack, slack, slack), max + btVector3(slack, slack, slack),
                         _dispatcher.get());
    _broadphase->m_deferedcollide = false;
    _stillsAwaitingPairs = _stillsAwaitingPairs || deferred;
}

void BulletScene::SweepPairs(const std::vector<Request*>& touched) {
    if (touched.empty() || _pairCache->getNumOverlappingPairs() == 0) {
        return;
    }
    struct Entry {
        btBroadphaseProxy* proxy;
        unsigned flags;
        bool operator<(const Entry& o) const { return proxy < o.proxy; }
    };
    // A few changed objects among many pairs are looked up in a sorted list; many (a picture rebuilt)
    // among few pairs in the requests' own index, which needs no sorting.
    std::vector<Entry> entries;
    const bool sorted = touched.size() < static_cast<size_t>(_pairCache->getNumOverlappingPairs());
    if (sorted) {
        entries.reserve(touched.size());
        for (Request* r : touched) {
            entries.push_back({r->object->getBroadphaseHandle(), r->flags});
        }
        std::sort(entries.begin(), entries.end());
    }
    auto flagsOf = [&](btBroadphaseProxy* proxy) -> unsigned {
        if (sorted) {
            auto it = std::lower_bound(entries.begin(), entries.end(), Entry{proxy, 0});
            return it != entries.end() && it->proxy == proxy ? it->flags : 0;
        }
        const int index = static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex3();
        return index >= 0 ? _requests[static_cast<size_t>(index)].flags : 0;
    };

    // One walk over every pair: pairs of leaving objects go, pairs of reshaped ones lose their cached
    // algorithm, and whatever touched a changed object wakes up (a cube resting on a cut cube must fall).
    struct Sweep : btOverlapCallback {
        decltype(flagsOf)& FlagsOf;
        btOverlappingPairCache& cache;
        btDispatcher& dispatcher;
        Sweep(decltype(flagsOf)& f, btOverlappingPairCache& c, btDispatcher& d)
            : FlagsOf(f), cache(c), dispatcher(d) {}
        bool processOverlap(btBroadphasePair& pair) override {
            unsigned f0 = FlagsOf(pair.m_pProxy0);
            unsigned f1 = FlagsOf(pair.m_pProxy1);
            if ((f0 | f1) == 0) {
                return false;
            }
            if (f0) {
                Wake(pair.m_pProxy1);
            }
            if (f1) {
                Wake(pair.m_pProxy0);
            }
            if ((f0 | f1) & Remove) {
                return true;
            }
            if ((f0 | f1) & Reshaped) {
                cache.cleanOverlappingPair(pair, &dispatcher);
            }
            return false;
        }
    };
    Sweep sweep(flagsOf, *_pairCache, *_dispatcher);
    _pairCache->processAllOverlappingPairs(&sweep, _dispatcher.get());
}

void BulletScene::Step(float dt) {
    _dynamics->stepSimulation(dt, 0, dt);
}

} // namespace engine
