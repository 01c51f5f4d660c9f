#include "engine/physics/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PlanarContactStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/UserTags.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

bool Contains(const std::vector<uint64_t>& sorted, uint64_t serial) {
    return std::binary_search(sorted.begin(), sorted.end(), serial);
}

bool MovedIn(const btCollisionObject* object, int step) {
    return object->getUserIndex2() == step;
}

} // namespace

void ContactTracker::Forget(uint64_t serial) {
    _left.push_back(serial);
}

void ContactTracker::Rebind(uint64_t serial) {
    _rebound.push_back(serial);
}

void ContactTracker::MarkMoving(btCollisionObject& object, int step) {
    object.setUserIndex2(step);
}

bool ContactTracker::IsCompound(const btCollisionObject* object) {
    return object->getUserIndex() == user_tags::CompoundBody;
}

Collider* ContactTracker::PartOf(const btCollisionObject* object, int childIndex) {
    if (!IsCompound(object)) {
        return static_cast<Collider*>(object->getUserPointer());
    }
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    const std::vector<Collider*>& parts = body->_shapeParts;
    return childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size() ? parts[childIndex] : nullptr;
}

// The pair of two colliders in serial order; false if there is no pair (a collider missing, or one collider
// against itself).
bool ContactTracker::MakePair(Pair& pair, const btCollisionObject* objectA, const btCollisionObject* objectB,
                              bool trigger) {
    Collider* a = PartOf(objectA, 0);
    Collider* b = PartOf(objectB, 0);
    if (!a || !b || a == b) {
        return false;
    }
    if (b->_serial < a->_serial) {
        std::swap(a, b);
        std::swap(objectA, objectB);
    }
    pair = {a->_serial, b->_serial, a, b, objectA, objectB, trigger};
    return true;
}

void ContactTracker::Add(std::vector<Pair>& into, Collider* a, Collider* b, const btCollisionObject* objectA,
                         const btCollisionObject* objectB, bool trigger) {
    if (!a || !b || a == b) {
        return;
    }
    if (b->_serial < a->_serial) {
        std::swap(a, b);
        std::swap(objectA, objectB);
    }
    into.push_back({a->_serial, b->_serial, a, b, objectA, objectB, trigger});
}

// The pairs of the manifolds whose objects moved in the step, in the manifolds' order.
void ContactTracker::Scan(btDispatcher& dispatcher, int step, std::vector<Pair>& into) {
    into.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!MovedIn(o0, step) && !MovedIn(o1, step)) {
            continue;
        }
        // A trigger counts only a real overlap; a solid pair counts any contact point Bullet keeps, which
        // holds steady for a body resting on another.
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (!trigger && !IsCompound(o0) && !IsCompound(o1)) {
            // Every point of a plain solid pair names the same two colliders: the points need no reading.
            Add(into, PartOf(o0, 0), PartOf(o1, 0), o0, o1, false);
            continue;
        }
        AddPointPairs(into, *m, trigger);
    }
}

bool ContactTracker::Names(const std::vector<uint64_t>& sorted, const Pair& pair) const {
    return !sorted.empty() && (Contains(sorted, pair.serialA) || Contains(sorted, pair.serialB));
}

// The store's pairs that were counted and whose slots closed since the last step (their bounds parted, or an
// object left Bullet's world). They end as a pair in the lists would: silently if a collider left physics,
// carried over (among the manifolds' pairs) if both objects were still, and otherwise with an Exit.
void ContactTracker::EndClosed(PlanarContactStore& store, int step) {
    std::vector<int>& closed = store.ClosedWhileCounted();
    for (int slot : closed) {
        const Pair& pair = _slotPairs[static_cast<size_t>(slot)];
        --_storedTouching;
        if (Names(_left, pair)) {
            continue;
        }
        if (!Names(_rebound, pair) && !MovedIn(pair.objectA, step) && !MovedIn(pair.objectB, step)) {
            // Carried over among the manifolds' pairs; the beginning there cancels this end.
            _found.push_back(pair);
        }
        _storedEnded.push_back(pair);
    }
    closed.clear();
}

// One walk over the store's slots: a pair whose objects were both still keeps its state, unless a collider's
// object was replaced (then it is read afresh, and a still pair is not found); the others count if they
// touch (a trigger only if it overlaps), and those whose state changed begin or end. The walk does not
// depend on the order of the slots: what began and what ended is sorted before it is heard.
void ContactTracker::DiffStored(PlanarContactStore& store, int step) {
    _slotPairs.resize(static_cast<size_t>(store.Slots()));
    for (int slot = 0; slot < store.Slots(); ++slot) {
        const StoredPair& stored = store.Pair(slot);
        const bool was = store.Counted(slot);
        if (stored.count == 0 && !was) {
            continue;
        }
        Pair& pair = _slotPairs[static_cast<size_t>(slot)];
        const btCollisionObject* o0 = stored.a;
        const btCollisionObject* o1 = stored.b;
        bool now = false;
        if (MovedIn(o0, step) || MovedIn(o1, step)) {
            const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
            now = stored.count > 0 && (!trigger || store.Overlaps(slot));
            if (now && !was) {
                now = MakePair(pair, o0, o1, trigger);
            }
        } else if (!was || !Names(_rebound, pair)) {
            continue;
        }
        if (now == was) {
            continue;
        }
        store.SetCounted(slot, now);
        if (now) {
            ++_storedTouching;
            _storedBegan.push_back(pair);
        } else {
            --_storedTouching;
            _storedEnded.push_back(pair);
        }
    }
}

// The pairs a manifold of a trigger or of a body built of several colliders names, point by point.
void ContactTracker::AddPointPairs(std::vector<Pair>& into, const btPersistentManifold& m, bool trigger) {
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const bool compound = IsCompound(o0) || IsCompound(o1);
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& point = m.getContactPoint(p);
        if (trigger && point.getDistance() > 0) {
            continue;
        }
        Add(into, PartOf(o0, point.m_index0), PartOf(o1, point.m_index1), o0, o1, trigger);
        if (!compound) {
            break;
        }
    }
}

// The serials of the store's counted pairs, those whose slots closed since the last step among them.
void ContactTracker::NameStored(PlanarContactStore& store) {
    auto name = [this](int slot) {
        _named.push_back(_slotPairs[static_cast<size_t>(slot)].serialA);
        _named.push_back(_slotPairs[static_cast<size_t>(slot)].serialB);
    };
    for (int slot = 0; slot < store.Slots(); ++slot) {
        if (store.Counted(slot)) {
            name(slot);
        }
    }
    for (int slot : store.ClosedWhileCounted()) {
        name(slot);
    }
}

// Sorts the serials for the lookups below, which ask only about the serials the current pairs name. A
// picture rebuilt lists thousands among a handful of pairs; those the pairs do not name are dropped first
// (a lookup in the pairs' few serials each), which spares sorting them all.
void ContactTracker::SortNamed(std::vector<uint64_t>& serials, PlanarContactStore* store) {
    if (serials.size() > 2 * static_cast<size_t>(TouchingPairs())) {
        _named.clear();
        for (const Pair& p : _current) {
            _named.push_back(p.serialA);
            _named.push_back(p.serialB);
        }
        if (store) {
            NameStored(*store);
        }
        std::sort(_named.begin(), _named.end());
        std::erase_if(serials, [this](uint64_t serial) { return !Contains(_named, serial); });
    }
    std::sort(serials.begin(), serials.end());
}

void ContactTracker::Collect(btDispatcher& dispatcher, PlanarContactStore* store, int step) {
    if (TouchingPairs() == 0) {
        // No pairs to end: who left or changed does not matter (a picture rebuilt in the menu).
        _left.clear();
        _rebound.clear();
    }
    SortNamed(_left, store);
    SortNamed(_rebound, store);
    // Pairs of colliders that left end silently; the rest are the previous step's contacts.
    _previous.swap(_current);
    if (!_left.empty()) {
        std::erase_if(_previous, [this](const Pair& p) { return Names(_left, p); });
    }
    _current.clear();
    for (const Pair& p : _previous) {
        if (!Names(_rebound, p) && !MovedIn(p.objectA, step) && !MovedIn(p.objectB, step)) {
            _current.push_back(p);
        }
    }

    Scan(dispatcher, step, _found);
    _storedBegan.clear();
    _storedEnded.clear();
    if (store) {
        EndClosed(*store, step);
        DiffStored(*store, step);
    }
    _left.clear();
    _rebound.clear();
    std::sort(_found.begin(), _found.end());
    const auto sorted = static_cast<std::ptrdiff_t>(_current.size());
    _current.insert(_current.end(), _found.begin(), _found.end());
    std::inplace_merge(_current.begin(), _current.begin() + sorted, _current.end());
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());
}

bool ContactTracker::Live(const Pair& pair) const {
    // Only colliders that left while the events were being delivered can be in the list now; it is short.
    return std::find_if(_left.begin(), _left.end(),
                        [&](uint64_t s) { return s == pair.serialA || s == pair.serialB; }) == _left.end();
}

namespace {

// One merge walk over two sorted lists: what only `first` holds goes to `onlyFirst`, what only `second`
// holds to `onlySecond`; what both hold is dropped.
template <class P>
void SortedDifference(const std::vector<P>& first, const std::vector<P>& second, std::vector<P>& onlyFirst,
                      std::vector<P>& onlySecond) {
    auto f = first.begin();
    auto s = second.begin();
    while (f != first.end() || s != second.end()) {
        if (s == second.end() || (f != first.end() && *f < *s)) {
            onlyFirst.push_back(*f++);
        } else if (f == first.end() || *s < *f) {
            onlySecond.push_back(*s++);
        } else {
            ++f;
            ++s;
        }
    }
}

} // namespace

void ContactTracker::Dispatch() {
    // Both lists are sorted, so one merge walk finds what ended and what began.
    std::vector<Pair> ended = _storedEnded;
    std::vector<Pair> began = _storedBegan;
    SortedDifference(_previous, _current, ended, began);
    if (!_storedEnded.empty() || !_storedBegan.empty()) {
        // A pair that moved between a manifold and the store ended on one side and began on the other.
        std::sort(ended.begin(), ended.end());
        std::sort(began.begin(), began.end());
        std::vector<Pair> keptEnded;
        std::vector<Pair> keptBegan;
        SortedDifference(ended, began, keptEnded, keptBegan);
        ended.swap(keptEnded);
        began.swap(keptBegan);
    }
    auto velocity = [](const Collider* c) {
        const Rigidbody* owner = c->_owner;
        return owner ? owner->_velocityBeforeStep : Vec3{};
    };
    std::vector<Event> events;
    events.reserve(ended.size() + began.size());
    for (const Pair& p : ended) {
        events.push_back({p, false, velocity(p.a), velocity(p.b)});
    }
    for (const Pair& p : began) {
        events.push_back({p, true, velocity(p.a), velocity(p.b)});
    }
    for (const Event& e : events) {
        Deliver(e);
    }
}

void ContactTracker::Deliver(const Event& event) {
    if (!Live(event.pair)) {
        return;
    }
    DeliverTo(event, *event.pair.a, *event.pair.b, event.velocityA, event.velocityB);
    if (!Live(event.pair)) {
        return;
    }
    DeliverTo(event, *event.pair.b, *event.pair.a, event.velocityB, event.velocityA);
}

void ContactTracker::DeliverTo(const Event& event, Collider& self, Collider& other, Vec3 selfVelocity,
                               Vec3 otherVelocity) {
    std::vector<Handle<Behaviour>> targets;
    for (Behaviour* b : self.GetGameObject().GetComponents<Behaviour>()) {
        targets.emplace_back(b);
    }
    for (const Handle<Behaviour>& target : targets) {
        // A callback may deactivate, destroy or disable anything; look again before every call.
        if (!Live(event.pair)) {
            return;
        }
        Behaviour* b = target.Get();
        if (!b || !b->IsActiveAndEnabled()) {
            continue;
        }
        if (event.pair.trigger) {
            event.enter ? b->OnTriggerEnter(other) : b->OnTriggerExit(other);
            continue;
        }
        Collision collision{&other, &other.GetGameObject(), other.AttachedRigidbody(),
                            otherVelocity - selfVelocity};
        event.enter ? b->OnCollisionEnter(collision) : b->OnCollisionExit(collision);
    }
}

} // namespace engine
