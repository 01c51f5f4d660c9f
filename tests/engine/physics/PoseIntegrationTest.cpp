// The engine's step of a pose must move bodies as Bullet's own integration does, only with sines and cosines
// that are the same on every platform: the two agree to the last bits of a float.

#include "engine/physics/PoseIntegration.h"

#include <LinearMath/btTransformUtil.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Motion {
    const char* what;
    btVector3 linear;
    btVector3 angular;
};

class PoseIntegrationTable : public testing::TestWithParam<Motion> {};

TEST_P(PoseIntegrationTable, MovesAPoseAsBulletDoes) {
    const Motion& m = GetParam();
    const btTransform from(btQuaternion(btVector3(0.3f, -0.2f, 0.9f).normalized(), 0.7f),
                           btVector3(1, 5, -2));
    for (btScalar dt : {btScalar(0.02), btScalar(1) / 60}) {
        btTransform expected;
        btTransformUtil::integrateTransform(from, m.linear, m.angular, dt, expected);
        const btTransform got = engine::IntegratePose(from, m.linear, m.angular, dt);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got.getOrigin()[i], expected.getOrigin()[i], 1e-6f) << m.what << ", axis " << i;
        }
        const btQuaternion a = got.getRotation(), b = expected.getRotation();
        EXPECT_NEAR(a.dot(b), 1, 1e-6f) << m.what << ": " << a.getAngle() << " against " << b.getAngle();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motions, PoseIntegrationTable,
    testing::Values(Motion{"at rest", {0, 0, 0}, {0, 0, 0}}, Motion{"sliding", {3, -1.5f, 0}, {0, 0, 0}},
                    // Below 0.001 rad/s the turn comes from the series, not from the sine.
                    Motion{"creeping turn", {0, 0, 0}, {0, 0, 0.0004f}},
                    Motion{"spinning cube", {0.5f, -2, 0}, {0, 0, -1.36f}},
                    Motion{"tumbling", {0, 0, 0}, {2, -3, 4}},
                    // More than a quarter turn a step is cut down to a quarter turn.
                    Motion{"whirled", {0, 0, 0}, {0, 0, 300}}),
    [](const testing::TestParamInfo<Motion>& param) {
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
