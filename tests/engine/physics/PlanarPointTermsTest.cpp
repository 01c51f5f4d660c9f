// A contact between two flat sides (bodies held in the plane, or static objects) takes the short form of
// the row setup; it must give the numbers of the general form, which it only spares the zero products of.

#include "engine/physics/PlanarPointTerms.h"
#include "engine/physics/BulletScene.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

namespace {

using namespace engine::planar_terms;

// Static picks a side that keeps its defaults apart from the flat flag; Moving picks one with
// drawn velocities, mass and spin.
enum class Kind { Moving, Static };

struct Case {
    const char* name;
    Kind a, b;
    bool sliding; // whether the two sides slide against each other at the point
};

// GoogleTest finds this by argument lookup; without it a failing case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Owns the one body that every moving side points to, so it must outlive the sides it makes. When
// both sides move they share that body and slot 1, and differ only in their drawn numbers.
class Sides {
public:
    Sides() { engine::ConfigureContactSolver(info); }

    Side Make(Kind kind, std::mt19937& random) {
        Side side;
        side.flat = true;
        // Returns before any number is drawn, so a static side leaves the random sequence where it
        // was.
        if (kind == Kind::Static) {
            return side;
        }
        std::uniform_real_distribution<float> unit(-1, 1);
        side.rb = &_body;
        side.planar = true;
        side.slot = 1;
        // Velocity stays in x-y and spin stays about z, here and in the pair with forces below:
        // the short form is only meant for such motion.
        side.linear = {2 * unit(random), 2 * unit(random), 0};
        side.angular = {0, 0, 3 * unit(random)};
        side.linearWithForce = {side.linear.x + 0.1f * unit(random), side.linear.y - 0.196f, 0};
        side.angularWithTorque = {0, 0, side.angular.z + 0.1f * unit(random)};
        // The draws keep this between 10 and 30 and the inertia term below between 70 and 170, so
        // neither can reach zero.
        side.inverseMass = 20 + 10 * unit(random);
        side.inverseInertiaZ = {0, 0, 120 + 50 * unit(random)};
        side.responseX = side.responseY = side.inverseMass;
        // Cut cubes turn freely; the vehicle does not turn at all.
        const float spinFactors[] = {1, 0, 0.5f};
        side.spinFactor = spinFactors[std::uniform_int_distribution<int>(0, 2)(random)];
        side.origin = {5 * unit(random), 5 * unit(random), 0.3f * unit(random)};
        side.stuck = false;
        return side;
    }

    btContactSolverInfo info;

private:
    // Declared before the body, which is built with its address and must be destroyed first.
    btBoxShape _shape{btVector3(0.5f, 0.5f, 0.5f)};
    btRigidBody _body{btRigidBody::btRigidBodyConstructionInfo(0.05f, nullptr, &_shape)};
};

// Equality is exact, with no tolerance, though a zero matches a zero of the other sign. Of the
// axis only z is compared, the part that matters to a turn about z.
void ExpectSameHalf(const Half& general, const Half& flat, const char* which, int draw) {
    EXPECT_EQ(general.axis.z, flat.axis.z) << which << ", draw " << draw;
    EXPECT_EQ(general.spin, flat.spin) << which << ", draw " << draw;
    EXPECT_EQ(general.denominator, flat.denominator) << which << ", draw " << draw;
}

class PlanarPointTermsTable : public testing::TestWithParam<Case> {};

TEST_P(PlanarPointTermsTable, TheShortFormGivesTheGeneralFormsNumbers) {
    const Case& c = GetParam();
    Sides sides;
    // The fixed seed repeats the same draws on each run, so the draw number in a failure leads
    // back to its inputs.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int draw = 0; draw < 200; ++draw) {
        Side a = sides.Make(c.a, random);
        Side b = sides.Make(c.b, random);
        if (!c.sliding) {
            // Both move as one at the point: nothing slides, so friction takes the fixed tangent.
            a.angular = a.angularWithTorque = b.angular = b.angularWithTorque = {0, 0, 0};
            // With no spin left and equal velocities with force, the difference at the point is
            // exactly zero whatever the lever arms. The plain velocity of a keeps its own draw, so
            // the approach need not be zero.
            b.linear = b.linearWithForce = a.linearWithForce;
        }
        const float turn = 3.14159f * unit(random);
        const Vec n{std::cos(turn), std::sin(turn), 0};
        // The point also lies off a's origin in z, so the general form gets lever arms with a z
        // part that the short form has to be right to leave out.
        const Vec at{a.origin.x + 0.5f * unit(random), a.origin.y + 0.5f * unit(random), 0.4f * unit(random)};
        const Vec r1 = at - a.origin;
        // B's point lies 0.01 behind A's along the normal: with n = (1, 0, 0) and at.x = 0.3 it is
        // at x = 0.29.
        const Vec r2 = (at - n * 0.01f) - b.origin;
        const PointTerms general = GeneralTerms(a, b, r1, r2, n, sides.info);
        const PointTerms flat = FlatTerms(a, b, r1, r2, n, sides.info);
        ExpectSameHalf(general.ha, flat.ha, "contact on a", draw);
        ExpectSameHalf(general.hb, flat.hb, "contact on b", draw);
        ExpectSameHalf(general.fa, flat.fa, "friction on a", draw);
        ExpectSameHalf(general.fb, flat.fb, "friction on b", draw);
        EXPECT_EQ(general.approach, flat.approach) << "draw " << draw;
        EXPECT_EQ(general.dir.x, flat.dir.x) << "draw " << draw;
        EXPECT_EQ(general.dir.y, flat.dir.y) << "draw " << draw;
        EXPECT_EQ(general.slide, flat.slide) << "draw " << draw;
    }
}

// The static side is tried both as a and as b, since each has its own half of the terms.
INSTANTIATE_TEST_SUITE_P(Points, PlanarPointTermsTable,
                         testing::Values(Case{"TwoCubesSliding", Kind::Moving, Kind::Moving, true},
                                         Case{"TwoCubesMovingAsOne", Kind::Moving, Kind::Moving, false},
                                         Case{"ACubeOnTheFloor", Kind::Moving, Kind::Static, true},
                                         Case{"TheFloorUnderACube", Kind::Static, Kind::Moving, true}),
                         [](const testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
