#include "engine/physics/PlanarBoxAlgorithm.h"

#include "engine/physics/PlanarContactStore.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

namespace engine {
namespace {

struct Flat {
    btScalar x = 0, y = 0;
    Flat operator+(Flat o) const { return {x + o.x, y + o.y}; }
    Flat operator-(Flat o) const { return {x - o.x, y - o.y}; }
    Flat operator*(btScalar s) const { return {x * s, y * s}; }
};

btScalar Dot(Flat a, Flat b) {
    return a.x * b.x + a.y * b.y;
}

// A box seen from the front: a rectangle in the x-y plane, and the depth range it covers.
struct Rect {
    Flat center;
    Flat axis[2];
    btScalar half[2];
    btScalar zMin, zMax;
};

Rect ToRect(const btBoxShape& box, const btTransform& pose) {
    const btMatrix3x3& b = pose.getBasis();
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btVector3& o = pose.getOrigin();
    return {{o.x(), o.y()},
            {{b[0][0], b[1][0]}, {b[0][1], b[1][1]}},
            {h.x(), h.y()},
            o.z() - h.z(),
            o.z() + h.z()};
}

// True when the box's local z axis is the world's: it is turned about z alone. The pose is the box's own,
// which for a part of a compound shape is not its object's.
bool TurnedAboutZOnly(const btTransform& pose) {
    return pose.getBasis()[2][2] > btScalar(1) - btScalar(1e-6);
}

// True when the object can move only in the x-y plane and turn only about z, or never moves.
bool MovesInPlane(const btCollisionObject& object) {
    if (object.isStaticObject()) {
        return true;
    }
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (!body || body->isKinematicObject()) {
        return false;
    }
    return body->getLinearFactor().z() == 0 && body->getAngularFactor().x() == 0 &&
           body->getAngularFactor().y() == 0;
}

// The largest gap between the rectangles along a's two face normals; negative when they overlap. `normal`
// gets the face normal of a that points towards b.
btScalar FaceSeparation(const Rect& a, const Rect& b, int& axis, Flat& normal) {
    const Flat d = b.center - a.center;
    btScalar best = -BT_LARGE_FLOAT;
    for (int k = 0; k < 2; ++k) {
        const Flat n = a.axis[k];
        const btScalar along = Dot(d, n);
        const btScalar reach =
            b.half[0] * std::fabs(Dot(b.axis[0], n)) + b.half[1] * std::fabs(Dot(b.axis[1], n));
        const btScalar gap = std::fabs(along) - a.half[k] - reach;
        if (gap > best) {
            best = gap;
            axis = k;
            normal = along < 0 ? n * btScalar(-1) : n;
        }
    }
    return best;
}

// Keeps the part of the segment where Dot(normal, p) <= offset.
int Clip(Flat out[2], const Flat in[2], Flat normal, btScalar offset) {
    int count = 0;
    const btScalar d0 = Dot(normal, in[0]) - offset;
    const btScalar d1 = Dot(normal, in[1]) - offset;
    if (d0 <= 0) {
        out[count++] = in[0];
    }
    if (d1 <= 0) {
        out[count++] = in[1];
    }
    if (d0 * d1 < 0 && count < 2) {
        out[count++] = in[0] + (in[1] - in[0]) * (d0 / (d0 - d1));
    }
    return count;
}

// A contact point as Bullet reports them: the normal points from B to A, and the point lies on B.
struct FlatContact {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar depth = 0;
};

// Up to two contact points between the rectangles, with body0's box as A and body1's as B.
int CollideFlat(const Rect& a, const Rect& b, btScalar threshold, FlatContact out[2]) {
    const btScalar zLow = std::max(a.zMin, b.zMin);
    const btScalar zHigh = std::min(a.zMax, b.zMax);
    if (zLow > zHigh) {
        return 0;
    }
    int axisA = 0, axisB = 0;
    Flat normalA, normalB;
    const btScalar gapA = FaceSeparation(a, b, axisA, normalA);
    if (gapA > threshold) {
        return 0;
    }
    const btScalar gapB = FaceSeparation(b, a, axisB, normalB);
    if (gapB > threshold) {
        return 0;
    }
    // A's face is the reference unless B's is clearly better, so the choice does not flicker between steps.
    const bool referenceIsB = gapB > btScalar(0.98) * gapA + btScalar(0.001);
    const Rect& ref = referenceIsB ? b : a;
    const Rect& inc = referenceIsB ? a : b;
    const int refAxis = referenceIsB ? axisB : axisA;
    const Flat n = referenceIsB ? normalB : normalA;

    // The incident face: the one of the other box that faces the reference face most directly.
    int incAxis = 0;
    btScalar incSign = 1;
    btScalar mostOpposed = BT_LARGE_FLOAT;
    for (int k = 0; k < 2; ++k) {
        for (btScalar sign : {btScalar(1), btScalar(-1)}) {
            const btScalar facing = sign * Dot(inc.axis[k], n);
            if (facing < mostOpposed) {
                mostOpposed = facing;
                incAxis = k;
                incSign = sign;
            }
        }
    }
    const Flat faceCenter = inc.center + inc.axis[incAxis] * (incSign * inc.half[incAxis]);
    const Flat along = inc.axis[1 - incAxis] * inc.half[1 - incAxis];
    const Flat edge[2] = {faceCenter - along, faceCenter + along};

    const Flat side = ref.axis[1 - refAxis];
    const btScalar sideHalf = ref.half[1 - refAxis];
    const btScalar centerOnSide = Dot(side, ref.center);
    Flat once[2];
    Flat twice[2];
    if (Clip(once, edge, side, centerOnSide + sideHalf) < 2) {
        return 0;
    }
    if (Clip(twice, once, side * btScalar(-1), sideHalf - centerOnSide) < 2) {
        return 0;
    }
    const btScalar z = (zLow + zHigh) * btScalar(0.5);
    const btScalar faceOffset = Dot(n, ref.center) + ref.half[refAxis];
    int count = 0;
    for (const Flat& p : twice) {
        const btScalar depth = Dot(n, p) - faceOffset;
        if (depth > threshold) {
            continue;
        }
        if (referenceIsB) {
            const btVector3 normal(n.x, n.y, 0);
            out[count++] = {normal, btVector3(p.x, p.y, z) - normal * depth, depth};
        } else {
            out[count++] = {btVector3(-n.x, -n.y, 0), btVector3(p.x, p.y, z), depth};
        }
    }
    return count;
}

// Whether the planar test's points may be written straight in, without Bullet's add-and-refresh: neither box
// is part of a compound (whose points carry part numbers), and nothing listens to Bullet's contact callbacks
// or asks for per-contact materials.
bool PlainPair(const btCollisionObjectWrapper& body0, const btCollisionObjectWrapper& body1) {
    constexpr int SpecialFlags = btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                                 btCollisionObject::CF_HAS_FRICTION_ANCHOR |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    const btCollisionObject& object0 = *body0.getCollisionObject();
    const btCollisionObject& object1 = *body1.getCollisionObject();
    return body0.getCollisionShape() == object0.getCollisionShape() &&
           body1.getCollisionShape() == object1.getCollisionShape() &&
           !((object0.getCollisionFlags() | object1.getCollisionFlags()) & SpecialFlags) &&
           !gContactAddedCallback && !gContactDestroyedCallback && !gContactProcessedCallback &&
           !gContactStartedCallback && !gContactEndedCallback;
}

// The same for the pair's manifold, which must also face the same way.
bool WritesDirectly(const btPersistentManifold& manifold, const btCollisionObjectWrapper& body0,
                    const btCollisionObjectWrapper& body1) {
    return manifold.getBody0() == body0.getCollisionObject() && PlainPair(body0, body1);
}

btVector3 LocalA(const btManifoldPoint& point) {
    return point.m_localPointA;
}
btVector3 LocalA(const StoredPoint& point) {
    return point.LocalA();
}

// The old point that a new one continues: the nearest on A within the breaking distance not yet taken
// (and now taken), or -1.
template <class Point>
int NearestKept(const Point* kept, int keptCount, const FlatContact& c, const btCollisionObject& object0,
                btScalar reach, unsigned& taken) {
    const btVector3 localA = object0.getWorldTransform().invXform(c.pointOnB + c.normalOnB * c.depth);
    int nearest = -1;
    btScalar nearestSquared = reach * reach;
    for (int k = 0; k < keptCount; ++k) {
        const btScalar squared = (LocalA(kept[k]) - localA).length2();
        if (!(taken & (1u << k)) && squared < nearestSquared) {
            nearest = k;
            nearestSquared = squared;
        }
    }
    if (nearest >= 0) {
        taken |= 1u << nearest;
    }
    return nearest;
}

// What a new point takes over from the old point it continues.
struct Carried {
    btScalar applied = 0, prevRHS = 0, lateral1 = 0, lateral2 = 0;
    int lifeTime = 0;
};

Carried CarriedFrom(const btManifoldPoint& old) {
    return {old.m_appliedImpulse, old.m_prevRHS, old.m_appliedImpulseLateral1, old.m_appliedImpulseLateral2,
            old.m_lifeTime};
}

Carried CarriedFrom(const StoredPoint& old) {
    return {old.applied, old.prevRHS, old.lateral1, old.lateral2, old.lifeTime};
}

// Writes a fresh point over `point`, field by field: a point is 200 bytes, and building one aside to copy
// it in cost more than the box test.
void WritePoint(btManifoldPoint& point, const btCollisionObject& object0, const btCollisionObject& object1,
                const FlatContact& c, const Carried& carried, const btScalar combined[4]) {
    const btVector3 pointA = c.pointOnB + c.normalOnB * c.depth;
    point.m_localPointA = object0.getWorldTransform().invXform(pointA);
    point.m_localPointB = object1.getWorldTransform().invXform(c.pointOnB);
    point.m_positionWorldOnB = c.pointOnB;
    point.m_positionWorldOnA = pointA;
    point.m_normalWorldOnB = c.normalOnB;
    point.m_distance1 = c.depth;
    point.m_combinedFriction = combined[0];
    point.m_combinedRestitution = combined[1];
    point.m_combinedRollingFriction = combined[2];
    point.m_combinedSpinningFriction = combined[3];
    point.m_partId0 = point.m_partId1 = point.m_index0 = point.m_index1 = -1;
    point.m_userPersistentData = nullptr;
    point.m_contactPointFlags = 0;
    point.m_appliedImpulse = carried.applied;
    point.m_prevRHS = carried.prevRHS;
    point.m_appliedImpulseLateral1 = carried.lateral1;
    point.m_appliedImpulseLateral2 = carried.lateral2;
    point.m_contactMotion1 = point.m_contactMotion2 = 0;
    point.m_contactCFM = point.m_contactERP = point.m_frictionCFM = 0;
    point.m_lifeTime = carried.lifeTime;
    btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1, point.m_lateralFrictionDir2);
}

// The manifold afterwards holds this step's points, each keeping the impulses and age of the old point it
// continues (the nearest on A within the breaking distance), and the old points that none continues while
// they stay within the breaking distance, as Bullet's own add-and-refresh would leave them, at a fraction
// of the cost.
void WriteContacts(btPersistentManifold& manifold, const btCollisionObject& object0,
                   const btCollisionObject& object1, const FlatContact* fresh, int count) {
    const int keptCount = manifold.getNumContacts();
    unsigned taken = 0;
    const btScalar reach = manifold.getContactBreakingThreshold();
    const btScalar combined[4] = {gCalculateCombinedFrictionCallback(&object0, &object1),
                                  gCalculateCombinedRestitutionCallback(&object0, &object1),
                                  gCalculateCombinedRollingFrictionCallback(&object0, &object1),
                                  gCalculateCombinedSpinningFrictionCallback(&object0, &object1)};
    const btManifoldPoint* old = keptCount > 0 ? &manifold.getContactPoint(0) : nullptr;
    Carried carried[2];
    for (int i = 0; i < count; ++i) {
        const int nearest = NearestKept(old, keptCount, fresh[i], object0, reach, taken);
        if (nearest >= 0) {
            carried[i] = CarriedFrom(old[nearest]);
        }
    }
    // Old points that no new one continues stay, and are then refreshed as Bullet does, which counts this
    // step in every point's age; without them the new points count it themselves.
    const bool anyLeft = std::popcount(taken) < keptCount;
    // The new points take the first places, over the old ones.
    auto writeFresh = [&] {
        manifold.setNumContacts(count);
        for (int i = 0; i < count; ++i) {
            WritePoint(manifold.getContactPoint(i), object0, object1, fresh[i], carried[i], combined);
        }
    };
    if (!anyLeft) {
        // Every old point goes on in a new one.
        for (int i = 0; i < count; ++i) {
            carried[i].lifeTime += 1;
        }
        writeFresh();
        return;
    }
    btManifoldPoint left[MANIFOLD_CACHE_SIZE];
    int leftCount = 0;
    for (int k = 0; k < keptCount; ++k) {
        if (!(taken & (1u << k))) {
            left[leftCount++] = old[k];
        }
    }
    writeFresh();
    for (int k = 0; k < leftCount && manifold.getNumContacts() < MANIFOLD_CACHE_SIZE; ++k) {
        manifold.addManifoldPoint(left[k]);
    }
    manifold.refreshContactPoints(object0.getWorldTransform(), object1.getWorldTransform());
}

void Store(btVector3 v, btScalar out[3]) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

void WriteStored(StoredPoint& point, const btCollisionObject& object0, const btCollisionObject& object1,
                 const FlatContact& c, const Carried& carried) {
    const btVector3 pointA = c.pointOnB + c.normalOnB * c.depth;
    Store(object0.getWorldTransform().invXform(pointA), point.localA);
    Store(object1.getWorldTransform().invXform(c.pointOnB), point.localB);
    Store(c.pointOnB, point.positionB);
    Store(pointA, point.positionA);
    point.normalX = c.normalOnB.x();
    point.normalY = c.normalOnB.y();
    point.depth = c.depth;
    point.applied = carried.applied;
    point.prevRHS = carried.prevRHS;
    point.lateral1 = carried.lateral1;
    point.lateral2 = carried.lateral2;
    point.lifeTime = carried.lifeTime;
}

// Bullet's refresh of a manifold, on stored points: positions from the local points, the depth along the
// normal, one more step of age; then, from the last point down, a point that went past the breaking distance
// along the normal or sideways is replaced by the last one.
int RefreshStored(StoredPoint* points, int count, const btTransform& poseA, const btTransform& poseB,
                  btScalar breaking) {
    for (int i = count - 1; i >= 0; --i) {
        StoredPoint& p = points[i];
        const btVector3 a = poseA(p.LocalA());
        const btVector3 b = poseB(p.LocalB());
        Store(a, p.positionA);
        Store(b, p.positionB);
        p.depth = (a - b).dot(p.Normal());
        ++p.lifeTime;
    }
    for (int i = count - 1; i >= 0; --i) {
        const StoredPoint& p = points[i];
        bool gone = p.depth > breaking;
        if (!gone) {
            const btVector3 projected = p.PositionA() - p.Normal() * p.depth;
            gone = (p.PositionB() - projected).length2() > breaking * breaking;
        }
        if (gone) {
            points[i] = points[--count];
        }
    }
    return count;
}

// WriteContacts for a pair kept in the store: the same points in the same places, with the same ages.
void StoreContacts(PlanarContactStore& store, int slot, const btCollisionObject& object0,
                   const btCollisionObject& object1, const FlatContact* fresh, int count, btScalar breaking) {
    StoredPair& pair = store.Pair(slot);
    StoredPoint* points = store.Points(slot);
    const int keptCount = pair.count;
    pair.friction = gCalculateCombinedFrictionCallback(&object0, &object1);
    pair.restitution = gCalculateCombinedRestitutionCallback(&object0, &object1);
    pair.rollingFriction = gCalculateCombinedRollingFrictionCallback(&object0, &object1);
    pair.spinningFriction = gCalculateCombinedSpinningFrictionCallback(&object0, &object1);
    unsigned taken = 0;
    Carried carried[2];
    for (int i = 0; i < count; ++i) {
        const int nearest = NearestKept(points, keptCount, fresh[i], object0, breaking, taken);
        if (nearest >= 0) {
            carried[i] = CarriedFrom(points[nearest]);
        }
    }
    const bool anyLeft = std::popcount(taken) < keptCount;
    if (!anyLeft) {
        for (int i = 0; i < count; ++i) {
            carried[i].lifeTime += 1;
            WriteStored(points[i], object0, object1, fresh[i], carried[i]);
        }
        pair.count = count;
        return;
    }
    StoredPoint left[PlanarContactStore::MaxPoints];
    int leftCount = 0;
    for (int k = 0; k < keptCount; ++k) {
        if (!(taken & (1u << k))) {
            left[leftCount++] = points[k];
        }
    }
    for (int i = 0; i < count; ++i) {
        WriteStored(points[i], object0, object1, fresh[i], carried[i]);
    }
    int total = count;
    for (int k = 0; k < leftCount && total < PlanarContactStore::MaxPoints; ++k) {
        points[total++] = left[k];
    }
    pair.count =
        RefreshStored(points, total, object0.getWorldTransform(), object1.getWorldTransform(), breaking);
}

// The breaking distance Bullet's dispatcher gives a new manifold of the two objects.
btScalar BreakingThreshold(const btDispatcher& dispatcher, const btCollisionObject& a,
                           const btCollisionObject& b) {
    const auto& collision = static_cast<const btCollisionDispatcher&>(dispatcher);
    if (!(collision.getDispatcherFlags() &
          btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)) {
        return gContactBreakingThreshold;
    }
    return std::min(a.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                    b.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
}

} // namespace

PlanarBoxAlgorithm::PlanarBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1)
    : PlanarBoxAlgorithm(info, body0, body1, nullptr) {}

PlanarBoxAlgorithm::PlanarBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1, PlanarContactStore* store)
    : btActivatingCollisionAlgorithm(info, body0, body1), _store(store) {
    const btCollisionObject& object0 = *body0->getCollisionObject();
    const btCollisionObject& object1 = *body1->getCollisionObject();
    if (!m_dispatcher->needsCollision(&object0, &object1)) {
        return;
    }
    if (_store) {
        _slot = _store->Open(object0, object1);
        _breaking = BreakingThreshold(*m_dispatcher, object0, object1);
    } else {
        _manifold = m_dispatcher->getNewManifold(&object0, &object1);
        _breaking = _manifold->getContactBreakingThreshold();
    }
}

PlanarBoxAlgorithm::~PlanarBoxAlgorithm() {
    if (_manifold) {
        m_dispatcher->releaseManifold(_manifold);
    }
    if (_slot >= 0) {
        _store->Close(_slot);
    }
}

bool PlanarBoxAlgorithm::StoresDirectly(const btCollisionObjectWrapper& body0,
                                        const btCollisionObjectWrapper& body1) const {
    return _slot >= 0 && (!_manifold || _manifold->getNumContacts() == 0) &&
           _store->Pair(_slot).a == body0.getCollisionObject() && PlainPair(body0, body1);
}

btPersistentManifold& PlanarBoxAlgorithm::Manifold() {
    if (!_manifold) {
        const StoredPair& pair = _store->Pair(_slot);
        _manifold = m_dispatcher->getNewManifold(pair.a, pair.b);
    }
    if (_slot >= 0 && _store->Pair(_slot).count > 0) {
        _store->Lend(_slot, *_manifold);
        _store->Pair(_slot).count = 0;
    }
    return *_manifold;
}

void PlanarBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                          const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
    if (!_manifold && _slot < 0) {
        return;
    }
    if (!_empty && _slot >= 0) {
        _store->Prefetch(_slot);
    }
    const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
    const btCollisionObject& object0 = *body0->getCollisionObject();
    const btCollisionObject& object1 = *body1->getCollisionObject();
    if (TurnedAboutZOnly(body0->getWorldTransform()) && TurnedAboutZOnly(body1->getWorldTransform()) &&
        MovesInPlane(object0) && MovesInPlane(object1)) {
        FlatContact fresh[2];
        const int found = CollideFlat(ToRect(*box0, body0->getWorldTransform()),
                                      ToRect(*box1, body1->getWorldTransform()), _breaking, fresh);
        // Only boxes that overlap make new points, as in Bullet's own box test: a point of boxes still apart
        // would report a touch (and a solid pair's enter event) before they meet. Points made earlier stay
        // while the boxes are within the breaking distance, as Bullet keeps them.
        int count = 0;
        for (int i = 0; i < found; ++i) {
            if (fresh[i].depth <= 0) {
                fresh[count++] = fresh[i];
            }
        }
        if (count == 0 && _empty) {
            // Apart before and after, as most pairs of a pile's neighbours are: the points stay as they
            // are, unread.
            return;
        }
        if (StoresDirectly(*body0, *body1)) {
            StoreContacts(*_store, _slot, object0, object1, fresh, count, _breaking);
            _empty = _store->Pair(_slot).count == 0;
            return;
        }
        btPersistentManifold& manifold = Manifold();
        resultOut->setPersistentManifold(&manifold);
        if (count > 0 && WritesDirectly(manifold, *body0, *body1)) {
            WriteContacts(manifold, object0, object1, fresh, count);
            _empty = false;
            return;
        }
        for (int i = 0; i < count; ++i) {
            resultOut->addContactPoint(fresh[i].normalOnB, fresh[i].pointOnB, fresh[i].depth);
        }
    } else {
        resultOut->setPersistentManifold(&Manifold());
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        btBoxBoxDetector detector(box0, box1);
        detector.getClosestPoints(input, *resultOut, dispatchInfo.m_debugDraw);
    }
    resultOut->refreshContactPoints();
    _empty = _manifold->getNumContacts() == 0;
}

void PlanarBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray) {
    if (_manifold) {
        manifoldArray.push_back(_manifold);
    }
}

btCollisionAlgorithm*
PlanarBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                         const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PlanarBoxAlgorithm));
    return new (memory) PlanarBoxAlgorithm(info, body0, body1, store);
}

} // namespace engine
