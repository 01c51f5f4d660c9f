#include "engine/physics/PlanarBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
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

// Whether this pair's points may go straight into its manifold: the manifold is this algorithm's own and
// faces the same way, neither box is part of a compound (whose points carry part numbers), and nothing
// listens to Bullet's contact callbacks or asks for per-contact materials.
bool WritesDirectly(const btPersistentManifold& manifold, const btCollisionObjectWrapper& body0,
                    const btCollisionObjectWrapper& body1) {
    constexpr int SpecialFlags = btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                                 btCollisionObject::CF_HAS_FRICTION_ANCHOR |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    const btCollisionObject& object0 = *body0.getCollisionObject();
    const btCollisionObject& object1 = *body1.getCollisionObject();
    return manifold.getBody0() == &object0 && body0.getCollisionShape() == object0.getCollisionShape() &&
           body1.getCollisionShape() == object1.getCollisionShape() &&
           !((object0.getCollisionFlags() | object1.getCollisionFlags()) & SpecialFlags) &&
           !gContactAddedCallback && !gContactDestroyedCallback && !gContactProcessedCallback &&
           !gContactStartedCallback && !gContactEndedCallback;
}

// The old point that a new one continues: the nearest on A within the breaking distance not yet taken
// (and now taken), or -1.
int NearestKept(const btManifoldPoint* kept, int keptCount, const FlatContact& c,
                const btCollisionObject& object0, btScalar reach, unsigned& taken) {
    const btVector3 localA = object0.getWorldTransform().invXform(c.pointOnB + c.normalOnB * c.depth);
    int nearest = -1;
    btScalar nearestSquared = reach * reach;
    for (int k = 0; k < keptCount; ++k) {
        const btScalar squared = (kept[k].m_localPointA - localA).length2();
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

} // namespace

PlanarBoxAlgorithm::PlanarBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        _manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        _breaking = _manifold->getContactBreakingThreshold();
    }
}

PlanarBoxAlgorithm::~PlanarBoxAlgorithm() {
    if (_manifold) {
        m_dispatcher->releaseManifold(_manifold);
    }
}

void PlanarBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                          const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) {
    if (!_manifold) {
        return;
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
            // Apart before and after, as most pairs of a pile's neighbours are: the manifold stays as it
            // is, unread.
            return;
        }
        resultOut->setPersistentManifold(_manifold);
        if (count > 0 && WritesDirectly(*_manifold, *body0, *body1)) {
            WriteContacts(*_manifold, object0, object1, fresh, count);
            _empty = false;
            return;
        }
        for (int i = 0; i < count; ++i) {
            resultOut->addContactPoint(fresh[i].normalOnB, fresh[i].pointOnB, fresh[i].depth);
        }
    } else {
        resultOut->setPersistentManifold(_manifold);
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
    return new (memory) PlanarBoxAlgorithm(info, body0, body1);
}

} // namespace engine
