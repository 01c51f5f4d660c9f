// The planar box test against Bullet's own box test (btBoxBoxDetector) on random pairs of boxes turned about
// z alone and placed around the moment of touching: the same pairs touch, as deep, along the same normal.

#include "engine/physics/PlanarBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace physics_test {
namespace {

struct Contact {
    btVector3 normalOnB;
    btScalar depth;
};

// The deepest point each test reports for boxes a and b, if any.
struct Found {
    bool touching = false;
    Contact deepest{btVector3(0, 0, 0), 0};
    void Take(const btVector3& normalOnB, btScalar depth) {
        if (!touching || depth < deepest.depth) {
            deepest = {normalOnB, depth};
        }
        touching = true;
    }
};

struct BulletPoints : btDiscreteCollisionDetectorInterface::Result {
    Found found;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3&, btScalar depth) override {
        found.Take(normalOnB, depth);
    }
};

Found BulletsTest(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                  const btTransform& poseB) {
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    BulletPoints points;
    btBoxBoxDetector(&a, &b).getClosestPoints(input, points, nullptr);
    return points.found;
}

// Two cut cubes' bodies in a collision world whose box pairs take the planar test, checked once.
class PlanarPair {
public:
    PlanarPair() {
        _dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_planar);
    }
    Found Test(btBoxShape& a, const btTransform& poseA, btBoxShape& b, const btTransform& poseB) {
        btRigidBody bodyA(1, nullptr, &a);
        btRigidBody bodyB(1, nullptr, &b);
        for (btRigidBody* body : {&bodyA, &bodyB}) {
            body->setLinearFactor(btVector3(1, 1, 0));
            body->setAngularFactor(btVector3(0, 0, 1));
        }
        bodyA.setWorldTransform(poseA);
        bodyB.setWorldTransform(poseB);
        _world.addCollisionObject(&bodyA);
        _world.addCollisionObject(&bodyB);
        _world.performDiscreteCollisionDetection();
        Found found;
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *_dispatcher.getManifoldByIndexInternal(i);
            const btScalar sign = m.getBody0() == &bodyA ? 1 : -1;
            for (int p = 0; p < m.getNumContacts(); ++p) {
                const btManifoldPoint& point = m.getContactPoint(p);
                found.Take(point.m_normalWorldOnB * sign, point.getDistance());
            }
        }
        _world.removeCollisionObject(&bodyA);
        _world.removeCollisionObject(&bodyB);
        return found;
    }

private:
    engine::PlanarBoxAlgorithm::CreateFunc _planar;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
};

btTransform InPlane(btScalar x, btScalar y, btScalar z, btScalar turn) {
    return btTransform(btQuaternion(btVector3(0, 0, 1), turn), btVector3(x, y, z));
}

// The gap between two turned rectangles along the face normals of one of them (negative: overlap).
btScalar FaceGap(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b,
                 int axis) {
    const btVector3 n = a.getBasis().getColumn(axis);
    const btScalar reachB = halfB.x() * std::fabs(b.getBasis().getColumn(0).dot(n)) +
                            halfB.y() * std::fabs(b.getBasis().getColumn(1).dot(n));
    return std::fabs((b.getOrigin() - a.getOrigin()).dot(n)) - halfA[axis] - reachB;
}

TEST(PlanarBoxAgainstBulletTest, RandomPairsInThePlaneTouchAsDeepAndAlongTheSameNormal) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> half(0.25f, 1.5f);
    std::uniform_real_distribution<float> turn(-3.2f, 3.2f);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> gap(-0.08f, 0.05f);
    PlanarPair planar;
    int touching = 0, apart = 0;
    for (int k = 0; k < 2000; ++k) {
        btBoxShape a(btVector3(half(random), half(random), half(random)));
        btBoxShape b(btVector3(half(random), half(random), half(random)));
        const btTransform poseA = InPlane(0, 0, 0.3f * unit(random), turn(random));
        // B moved along a random direction until the rectangles are `gap` apart along it.
        const btScalar angle = turn(random);
        const btVector3 dir(std::cos(angle), std::sin(angle), 0);
        btTransform poseB = InPlane(0, 0, 0.3f * unit(random), turn(random));
        const btScalar wanted = gap(random);
        btScalar low = 0, high = 10;
        for (int i = 0; i < 40; ++i) {
            const btScalar mid = (low + high) / 2;
            poseB.setOrigin(dir * mid + btVector3(0, 0, poseB.getOrigin().z()));
            const btVector3 ha = a.getHalfExtentsWithMargin();
            const btVector3 hb = b.getHalfExtentsWithMargin();
            const btScalar separation =
                std::max({FaceGap(ha, poseA, hb, poseB, 0), FaceGap(ha, poseA, hb, poseB, 1),
                          FaceGap(hb, poseB, ha, poseA, 0), FaceGap(hb, poseB, ha, poseA, 1)});
            (separation < wanted ? low : high) = mid;
        }
        SCOPED_TRACE(k);
        const Found bullets = BulletsTest(a, poseA, b, poseB);
        const Found ours = planar.Test(a, poseA, b, poseB);
        ASSERT_EQ(ours.touching, bullets.touching) << "gap " << wanted;
        if (!bullets.touching) {
            ++apart;
            continue;
        }
        ++touching;
        EXPECT_LE(ours.deepest.depth, 0);
        EXPECT_NEAR(ours.deepest.depth, bullets.deepest.depth, 2e-3f);
        // Where two faces are about as far apart, either is the contact's face; elsewhere both take the same.
        const btVector3 ha = a.getHalfExtentsWithMargin();
        const btVector3 hb = b.getHalfExtentsWithMargin();
        std::vector<btScalar> gaps = {FaceGap(ha, poseA, hb, poseB, 0), FaceGap(ha, poseA, hb, poseB, 1),
                                      FaceGap(hb, poseB, ha, poseA, 0), FaceGap(hb, poseB, ha, poseA, 1)};
        std::sort(gaps.rbegin(), gaps.rend());
        if (gaps[0] - gaps[1] > 0.02f) {
            EXPECT_GT(ours.deepest.normalOnB.dot(bullets.deepest.normalOnB), 0.9999f);
        }
    }
    // The table covers both outcomes, many times over.
    EXPECT_GT(touching, 500);
    EXPECT_GT(apart, 500);
}

} // namespace
} // namespace physics_test
