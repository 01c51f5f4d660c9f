#pragma once
// The contact points of planar box pairs, kept apart from Bullet's manifolds. Internal to the physics module.
//
// An awake pile has some six thousand pairs of neighbouring boxes. A Bullet manifold is about 880 bytes with
// room for four 200-byte points, and the box test, the solver and the contact tracker each walked every one
// of them every step: far more memory than the second-level cache holds, for the two points of a resting
// cube. Here a pair is a small head in one dense array (what a walk over every pair reads) and its points
// sit in another, 80 bytes each, read only when the pair touches. The planar box test writes these instead
// of a manifold, the planar solver reads them, and a group that goes to Bullet's solver gets them lent as
// manifolds for the solve.

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <vector>

class btCollisionObject;

namespace engine {

// One contact point, as a manifold point holds it, without what the planar path never sets.
struct StoredPoint {
    btScalar positionA[3];
    btScalar positionB[3];
    btScalar localA[3];
    btScalar localB[3];
    btScalar normalX, normalY; // the normal from B to A lies in the plane
    btScalar depth;
    btScalar applied, prevRHS, lateral1, lateral2;
    int lifeTime;

    btVector3 PositionA() const { return {positionA[0], positionA[1], positionA[2]}; }
    btVector3 PositionB() const { return {positionB[0], positionB[1], positionB[2]}; }
    btVector3 LocalA() const { return {localA[0], localA[1], localA[2]}; }
    btVector3 LocalB() const { return {localB[0], localB[1], localB[2]}; }
    btVector3 Normal() const { return {normalX, normalY, 0}; }
};

// What a walk over every pair reads: its objects (null for a free slot) and how many points it holds.
struct StoredPair {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    int count = 0;
    btScalar friction = 0, restitution = 0, rollingFriction = 0, spinningFriction = 0;
    // Points farther apart than this take no part in the solve, as a manifold's processing threshold.
    btScalar processing = 0;
};

class PlanarContactStore {
public:
    static constexpr int MaxPoints = MANIFOLD_CACHE_SIZE;

    // A slot for the pair of a and b, with no points.
    int Open(const btCollisionObject& a, const btCollisionObject& b);
    void Close(int slot);

    StoredPair& Pair(int slot) { return _pairs[static_cast<size_t>(slot)]; }
    const StoredPair& Pair(int slot) const { return _pairs[static_cast<size_t>(slot)]; }
    StoredPoint* Points(int slot) { return &_points[static_cast<size_t>(slot) * MaxPoints]; }
    const StoredPoint* Points(int slot) const { return &_points[static_cast<size_t>(slot) * MaxPoints]; }
    int Slots() const { return static_cast<int>(_pairs.size()); }
    // Asks for the pair's head and its first two points ahead of their use. The box test walks the pairs
    // in Bullet's order, not the slots', so each touching pair would otherwise wait on memory for them;
    // asked for before the box test, they arrive while it runs.
    void Prefetch(int slot) const {
        const StoredPair* pair = &Pair(slot);
        __builtin_prefetch(pair);
        __builtin_prefetch(reinterpret_cast<const char*>(pair + 1) - 1);
        const char* points = reinterpret_cast<const char*>(Points(slot));
        for (size_t offset = 0; offset < 2 * sizeof(StoredPoint); offset += 64) {
            __builtin_prefetch(points + offset);
        }
    }

    // Writes the pair's points into `manifold` (made for the same two objects), as the manifold path would
    // hold them; Absorb takes back what a solve changed.
    void Lend(int slot, btPersistentManifold& manifold) const;
    void Absorb(int slot, const btPersistentManifold& manifold);

    // Every pair that holds a point, in slot order: visit(pair, slot).
    template <class Visit>
    void ForEachTouching(Visit&& visit) const {
        for (size_t slot = 0; slot < _pairs.size(); ++slot) {
            const StoredPair& pair = _pairs[slot];
            if (pair.count > 0) {
                visit(pair, static_cast<int>(slot));
            }
        }
    }
    // Whether one of the pair's points is a real overlap (a trigger counts only that).
    bool Overlaps(int slot) const;

    // Whether the contact tracker counts the pair as touching. The slots are stable, so the tracker diffs
    // each pair against its own last step here rather than sorting every pair every step. A slot closed
    // while counted is listed until the tracker takes it, so that its pair still ends.
    bool Counted(int slot) const { return _counted[static_cast<size_t>(slot)] != 0; }
    void SetCounted(int slot, bool counted) { _counted[static_cast<size_t>(slot)] = counted ? 1 : 0; }
    std::vector<int>& ClosedWhileCounted() { return _closedCounted; }

private:
    std::vector<StoredPair> _pairs;
    std::vector<unsigned char> _counted;
    std::vector<int> _closedCounted;
    std::vector<StoredPoint> _points;
    std::vector<int> _free;
};

} // namespace engine
