/*
 * Hands out numbered slots for pairs of objects and copies their points to and from Bullet
 * manifolds. One slot number indexes the pair heads, the counted flags and a block of MaxPoints
 * points, so these arrays grow together. Closed slots are reused, last closed first. Absorb
 * expects the slot's points as Lend read them.
 */
#include "engine/physics/PlanarContactStore.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

namespace engine {

// Growth can move the arrays, so a pointer or reference from Pair or Points must not be held
// across this call.
int PlanarContactStore::Open(const btCollisionObject& a, const btCollisionObject& b) {
    int slot = 0;
    if (_free.empty()) {
        slot = static_cast<int>(_pairs.size());
        _pairs.emplace_back();
        _counted.push_back(0);
        _points.resize(_points.size() + MaxPoints);
    } else {
        slot = _free.back();
        _free.pop_back();
    }
    StoredPair& pair = Pair(slot);
    // A reused slot keeps its old points in memory; the zero count hides them.
    pair = StoredPair{};
    SetCounted(slot, false);
    pair.a = &a;
    pair.b = &b;
    pair.processing = std::min(a.getContactProcessingThreshold(), b.getContactProcessingThreshold());
    return slot;
}

// Call once per Open: a second call would list the slot as free twice, and two pairs would then
// share it.
void PlanarContactStore::Close(int slot) {
    if (Counted(slot)) {
        _closedCounted.push_back(slot);
        SetCounted(slot, false);
    }
    Pair(slot) = StoredPair{};
    _free.push_back(slot);
}

void PlanarContactStore::Lend(int slot, btPersistentManifold& manifold) const {
    const StoredPair& pair = Pair(slot);
    const StoredPoint* points = Points(slot);
    for (int i = 0; i < pair.count; ++i) {
        const StoredPoint& p = points[i];
        btManifoldPoint& point = manifold.getContactPoint(i);
        point = btManifoldPoint(p.LocalA(), p.LocalB(), p.Normal(), p.depth);
        point.m_positionWorldOnA = p.PositionA();
        point.m_positionWorldOnB = p.PositionB();
        point.m_combinedFriction = pair.friction;
        point.m_combinedRestitution = pair.restitution;
        point.m_combinedRollingFriction = pair.rollingFriction;
        point.m_combinedSpinningFriction = pair.spinningFriction;
        point.m_partId0 = point.m_partId1 = point.m_index0 = point.m_index1 = -1;
        point.m_appliedImpulse = p.applied;
        point.m_prevRHS = p.prevRHS;
        point.m_appliedImpulseLateral1 = p.lateral1;
        point.m_appliedImpulseLateral2 = p.lateral2;
        point.m_lifeTime = p.lifeTime;
        // The store holds no tangents, so they are rebuilt from the normal: (0, 1, 0) gives (-1,
        // 0, 0) and (0, 0, 1).
        btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1, point.m_lateralFrictionDir2);
    }
    manifold.setNumContacts(pair.count);
}

void PlanarContactStore::Absorb(int slot, const btPersistentManifold& manifold) {
    StoredPoint* points = Points(slot);
    // Points are matched by index alone, so the manifold must keep Lend's order.
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        points[i].applied = point.m_appliedImpulse;
        points[i].prevRHS = point.m_prevRHS;
        points[i].lateral1 = point.m_appliedImpulseLateral1;
        points[i].lateral2 = point.m_appliedImpulseLateral2;
    }
}

bool PlanarContactStore::Overlaps(int slot) const {
    const StoredPoint* points = Points(slot);
    // A depth of 0 counts, 0.01 does not, and a pair without points gives false.
    return std::any_of(points, points + Pair(slot).count, [](const StoredPoint& p) { return p.depth <= 0; });
}

} // namespace engine
