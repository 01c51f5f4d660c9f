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

// The same for the planar pairs kept in the store, none of which is part of a body built of several.
void ContactTracker::ScanStored(const PlanarContactStore& store, int step, std::vector<Pair>& into) {
    store.ForEachTouching([&](const StoredPair& pair, int slot) {
        const btCollisionObject* o0 = pair.a;
        const btCollisionObject* o1 = pair.b;
        if (!MovedIn(o0, step) && !MovedIn(o1, step)) {
            return;
        }
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (!trigger || store.Overlaps(slot)) {
            Add(into, PartOf(o0, 0), PartOf(o1, 0), o0, o1, trigger);
        }
    });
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

// Sorts the serials for the lookups below, which ask only about the serials the current pairs name. A
// picture rebuilt lists thousands among a handful of pairs; those the pairs do not name are dropped first
// (a lookup in the pairs' few serials each), which spares sorting them all.
void ContactTracker::SortNamed(std::vector<uint64_t>& serials) {
    if (serials.size() > 2 * _current.size()) {
        _named.clear();
        for (const Pair& p : _current) {
            _named.push_back(p.serialA);
            _named.push_back(p.serialB);
        }
        std::sort(_named.begin(), _named.end());
        std::erase_if(serials, [this](uint64_t serial) { return !Contains(_named, serial); });
    }
    std::sort(serials.begin(), serials.end());
}

void ContactTracker::Collect(btDispatcher& dispatcher, const PlanarContactStore* store, int step) {
    if (_current.empty()) {
        // No pairs to end: who left or changed does not matter (a picture rebuilt in the menu).
        _left.clear();
        _rebound.clear();
    }
    SortNamed(_left);
    SortNamed(_rebound);
    // Pairs of colliders that left end silently; the rest are the previous step's contacts.
    _previous.swap(_current);
    if (!_left.empty()) {
        std::erase_if(_previous, [this](const Pair& p) {
            return Contains(_left, p.serialA) || Contains(_left, p.serialB);
        });
        _left.clear();
    }
    _current.clear();
    for (const Pair& p : _previous) {
        bool rebound = !_rebound.empty() && (Contains(_rebound, p.serialA) || Contains(_rebound, p.serialB));
        if (!rebound && !MovedIn(p.objectA, step) && !MovedIn(p.objectB, step)) {
            _current.push_back(p);
        }
    }
    _rebound.clear();

    Scan(dispatcher, step, _found);
    if (store) {
        ScanStored(*store, step, _found);
    }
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

void ContactTracker::Dispatch() {
    std::vector<Event> events;
    auto velocity = [](const Collider* c) {
        const Rigidbody* owner = c->_owner;
        return owner ? owner->_velocityBeforeStep : Vec3{};
    };
    auto add = [&](const Pair& p, bool enter) { events.push_back({p, enter, velocity(p.a), velocity(p.b)}); };
    // Both lists are sorted, so one merge walk finds what ended and what began.
    std::vector<const Pair*> began;
    auto prev = _previous.begin();
    auto cur = _current.begin();
    while (prev != _previous.end() || cur != _current.end()) {
        if (cur == _current.end() || (prev != _previous.end() && *prev < *cur)) {
            add(*prev++, false);
        } else if (prev == _previous.end() || *cur < *prev) {
            began.push_back(&*cur++);
        } else {
            ++prev;
            ++cur;
        }
    }
    for (const Pair* p : began) {
        add(*p, true);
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
