#include "engine/physics/PairDispatcher.h"

#include "engine/core/TaskPool.h"
#include "engine/physics/PlanarBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {
namespace {

// How far ahead the pass fetches a pair's objects and algorithm.
constexpr int Ahead = 8;
// Fewer pairs than this a thread are not worth waking the pool for.
constexpr size_t PairsPerPart = 1536;

// Bullet's own handling of one pair, for a pair that has its algorithm: a collision test at the end of the
// step, the contacts going into the algorithm's manifold.
void Process(btBroadphasePair& pair, const btDispatcherInfo& info) {
    auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    btCollisionObjectWrapper wrap0(nullptr, object0->getCollisionShape(), object0,
                                   object0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wrap1(nullptr, object1->getCollisionShape(), object1,
                                   object1->getWorldTransform(), -1, -1);
    btManifoldResult result(&wrap0, &wrap1);
    pair.m_algorithm->processCollision(&wrap0, &wrap1, info, &result);
}

// Contact callbacks are global and would be called from several threads at once.
bool AnyContactCallback() {
    return gContactAddedCallback || gContactDestroyedCallback || gContactProcessedCallback ||
           gContactStartedCallback || gContactEndedCallback;
}

} // namespace

PairDispatcher::PairDispatcher(btCollisionConfiguration* configuration, TaskPool& pool)
    : btCollisionDispatcher(configuration), _pool(pool) {}

bool PairDispatcher::CanSplit(const btDispatcherInfo& info, int pairs) const {
    return _pool.PartsFor(static_cast<size_t>(pairs), PairsPerPart) > 1 &&
           info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
           getNearCallback() == &btCollisionDispatcher::defaultNearCallback && !AnyContactCallback();
}

// With `deferred`, box pairs that have their algorithm are processed here and every other pair that needs a
// test is added to it; without, every pair goes through the near callback here.
void PairDispatcher::DispatchRange(btBroadphasePairArray& pairs, int begin, int end,
                                   const btDispatcherInfo& info, std::vector<btBroadphasePair*>* deferred) {
    for (int i = begin; i < end; ++i) {
        if (i + Ahead < end) {
            const btBroadphasePair& later = pairs[i + Ahead];
            __builtin_prefetch(later.m_pProxy0);
            __builtin_prefetch(later.m_pProxy1);
            __builtin_prefetch(later.m_algorithm);
        }
        if (i + Ahead / 2 < end) {
            const btBroadphasePair& soon = pairs[i + Ahead / 2];
            __builtin_prefetch(soon.m_pProxy0->m_clientObject);
            __builtin_prefetch(soon.m_pProxy1->m_clientObject);
        }
        btBroadphasePair& pair = pairs[i];
        if (!deferred) {
            (*getNearCallback())(pair, *this, info);
            continue;
        }
        auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!needsCollision(object0, object1)) {
            continue;
        }
        if (pair.m_algorithm && PlanarBoxAlgorithm::Is(*pair.m_algorithm)) {
            Process(pair, info);
        } else {
            deferred->push_back(&pair);
        }
    }
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                               const btDispatcherInfo& info, btDispatcher* dispatcher) {
    if (info.m_deterministicOverlappingPairs) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    const int count = pairs.size();
    if (!CanSplit(info, count)) {
        DispatchRange(pairs, 0, count, info, nullptr);
        return;
    }
    const int parts = _pool.PartsFor(static_cast<size_t>(count), PairsPerPart);
    _deferred.resize(static_cast<size_t>(parts));
    _pool.Run(parts, [&](int part) {
        std::vector<btBroadphasePair*>& deferred = _deferred[static_cast<size_t>(part)];
        deferred.clear();
        DispatchRange(pairs, count * part / parts, count * (part + 1) / parts, info, &deferred);
    });
    // In the pairs' order, so new manifolds and algorithms come out of the pools in the same order however
    // the pass was split.
    for (const std::vector<btBroadphasePair*>& deferred : _deferred) {
        for (btBroadphasePair* pair : deferred) {
            (*getNearCallback())(*pair, *this, info);
        }
    }
}

} // namespace engine
