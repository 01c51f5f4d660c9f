#pragma once
// Contact events from the difference between this step's touching pairs and the previous step's. Internal to
// the physics module.

#include "engine/core/Math.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class btDispatcher;
class btCollisionObject;

namespace engine {

class Collider;

class ContactTracker {
public:
    // `live` holds the serials of colliders taking part in physics; a pair with a collider that left is
    // dropped without an Exit.
    explicit ContactTracker(const std::unordered_set<uint64_t>& live) : _live(live) {}

    // Reads the touching pairs from Bullet's manifolds, right after a step.
    void Collect(btDispatcher& dispatcher);
    // Exit events for pairs that ended, then Enter events for pairs that began, to both objects.
    void Dispatch();
    int TouchingPairs() const { return static_cast<int>(_current.size()); }

private:
    struct Pair {
        uint64_t serialA = 0;
        uint64_t serialB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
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
    static Collider* PartOf(const btCollisionObject* object, int childIndex);
    void Add(Collider* a, Collider* b, bool trigger);
    bool Live(const Pair& pair) const;
    void Deliver(const Event& event);
    void DeliverTo(const Event& event, Collider& self, Collider& other, Vec3 selfVelocity,
                   Vec3 otherVelocity);

    const std::unordered_set<uint64_t>& _live;
    std::vector<Pair> _previous;
    std::vector<Pair> _current;
};

} // namespace engine
