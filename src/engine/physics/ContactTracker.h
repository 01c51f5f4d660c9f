#pragma once
// Contact events from the difference between this step's touching pairs and the previous step's. Internal to
// the physics module.
//
// A pair whose two objects were both still during a step (asleep, or never moving) cannot have changed, so it
// is carried over from the previous step without looking at Bullet's manifold again: a settled pile of cubes
// then costs next to nothing.
//
// The planar pairs of the store keep their slots for as long as their bounds overlap, so each slot remembers
// whether it was counted and only the pairs that begin or end are sorted; the pairs in Bullet's manifolds are
// sorted as a whole. A pair is never in a manifold and in the store at once, but it may move from one to the
// other within a step: an end on one side and a beginning on the other cancel.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class btCollisionObject;
class btDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class PlanarContactStore;

class ContactTracker {
public:
    // The collider left physics: its pairs end without an Exit.
    void Forget(uint64_t serial);
    // The collider's Bullet object was replaced (it gained or lost a rigid body): its pairs are read afresh.
    void Rebind(uint64_t serial);
    // Marks an object as moving in the coming step, whose number is `step`; unmarked objects were still.
    static void MarkMoving(btCollisionObject& object, int step);
    // Reads the touching pairs right after step number `step`, from the manifolds and the planar pairs'
    // store (which may be null).
    void Collect(btDispatcher& dispatcher, PlanarContactStore* store, int step);
    // Exit events for pairs that ended, then Enter events for pairs that began, to both objects.
    void Dispatch();
    int TouchingPairs() const { return static_cast<int>(_current.size()) + _storedTouching; }
    // The collider a Bullet object stands for; for a body built of several, the one at `childIndex`.
    static Collider* PartOf(const btCollisionObject* object, int childIndex);

private:
    struct Pair {
        uint64_t serialA = 0;
        uint64_t serialB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
        bool trigger = false;
        bool operator<(const Pair& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
        bool operator==(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB; }
    };
    struct Event {
        Pair pair;
        bool enter = false;
        Vec3 velocityA{};
        Vec3 velocityB{};
    };
    static bool IsCompound(const btCollisionObject* object);
    static void Add(std::vector<Pair>& into, Collider* a, Collider* b, const btCollisionObject* objectA,
                    const btCollisionObject* objectB, bool trigger);
    static void Scan(btDispatcher& dispatcher, int step, std::vector<Pair>& into);
    static bool MakePair(Pair& pair, const btCollisionObject* objectA, const btCollisionObject* objectB,
                         bool trigger);
    void EndClosed(PlanarContactStore& store, int step);
    void DiffStored(PlanarContactStore& store, int step);
    bool Names(const std::vector<uint64_t>& sorted, const Pair& pair) const;
    static void AddPointPairs(std::vector<Pair>& into, const btPersistentManifold& m, bool trigger);
    void SortNamed(std::vector<uint64_t>& serials, PlanarContactStore* store);
    void NameStored(PlanarContactStore& store);
    bool Live(const Pair& pair) const;
    void Deliver(const Event& event);
    void DeliverTo(const Event& event, Collider& self, Collider& other, Vec3 selfVelocity,
                   Vec3 otherVelocity);

    std::vector<Pair> _previous;
    std::vector<Pair> _current;
    // The pairs this step's manifolds touch.
    std::vector<Pair> _found;
    // The store's counted pairs, by slot (valid while counted), and those that began or ended this step.
    std::vector<Pair> _slotPairs;
    std::vector<Pair> _storedBegan;
    std::vector<Pair> _storedEnded;
    int _storedTouching = 0;
    // Serials that left physics or changed objects since the last Collect.
    std::vector<uint64_t> _left;
    std::vector<uint64_t> _rebound;
    // The serials the current pairs name, sorted.
    std::vector<uint64_t> _named;
};

} // namespace engine
