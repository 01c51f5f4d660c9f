#pragma once
// Bullet's pass over the overlapping pairs, made faster for piles of boxes. Internal to the physics module.
//
// Two things cost time in an awake pile: waiting on memory (the pairs' objects and algorithms lie all over
// the heap) and the number of pairs. Each pair's objects and algorithm are fetched a few pairs ahead, and
// when there are many pairs, they are split among the pool's threads. Only box pairs that already have
// their algorithm are processed there (each writes to its own manifold alone); new algorithms are made, and
// every other pair is processed, afterwards on the caller, in the pairs' order.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <vector>

namespace engine {

class TaskPool;

class PairDispatcher : public btCollisionDispatcher {
public:
    PairDispatcher(btCollisionConfiguration* configuration, TaskPool& pool);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    bool CanSplit(const btDispatcherInfo& info, int pairs) const;
    void DispatchRange(btBroadphasePairArray& pairs, int begin, int end, const btDispatcherInfo& info,
                       std::vector<btBroadphasePair*>* deferred);

    TaskPool& _pool;
    // Per part, the pairs it left for the caller.
    std::vector<std::vector<btBroadphasePair*>> _deferred;
};

} // namespace engine
