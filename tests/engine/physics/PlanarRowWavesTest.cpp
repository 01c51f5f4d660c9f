// The passes four rows at a time must give, bit for bit, what the rows give one at a time in the order
// they were made: the browser's build solves them that way and must play the same game.

#include "engine/physics/PlanarRowWaves.h"
#include "engine/physics/PlanarRowMath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <vector>

namespace {

using engine::PlanarContactSolver;
using engine::PlanarRowWaves;
using Row = PlanarContactSolver::Row;
using Motion = PlanarContactSolver::Motion;

struct Rows {
    std::vector<Row> contacts, frictions;
    std::vector<float> coefficients;
};

struct Case {
    const char* name;
    int bodies;       // moving bodies, slots 1 to `bodies`; slot 0 is everything that does not move
    int rows;         // contact rows, each with its friction row
    float staticOdds; // how often a row's second side does not move
    unsigned seed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

Row RandomRow(std::mt19937& random, int a, int b) {
    std::uniform_real_distribution<float> unit(-1, 1);
    Row row;
    row.a = a;
    row.b = b;
    row.dx = unit(random);
    row.dy = unit(random);
    row.spinA = unit(random);
    row.spinB = b ? unit(random) : 0;
    for (int k = 0; k < 3; ++k) {
        row.kA[k] = 0.5f * unit(random);
        // A side that does not move takes nothing back, as the solver makes its rows.
        row.kB[k] = b ? 0.5f * unit(random) : -0.0f;
    }
    row.perImpulse = 1 + unit(random);
    // Some contacts pull apart from the start and end at zero, so their frictions are skipped.
    row.rhs = unit(random);
    row.cfm = 0.01f * (1 + unit(random));
    row.applied = std::max(0.0f, 0.2f * unit(random));
    return row;
}

Rows MakeRows(const Case& c) {
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<int> body(1, c.bodies);
    std::bernoulli_distribution still(c.staticOdds);
    std::uniform_real_distribution<float> friction(0, 1);
    Rows rows;
    auto made = [&rows] { return static_cast<int>(rows.contacts.size()); };
    while (made() < c.rows) {
        const int a = body(random);
        int b = still(random) ? 0 : body(random);
        if (b == a) {
            b = 0;
        }
        // A pair's points follow each other, as the manifolds and the store hand them over.
        const int points = 1 + made() % 2;
        for (int p = 0; p < points && made() < c.rows; ++p) {
            rows.contacts.push_back(RandomRow(random, a, b));
            rows.frictions.push_back(RandomRow(random, a, b));
            rows.frictions.back().applied = 0.1f * friction(random);
            rows.coefficients.push_back(friction(random));
        }
    }
    return rows;
}

std::vector<Motion> StartingMotion(const Case& c) {
    std::mt19937 random(c.seed + 1);
    std::uniform_real_distribution<float> unit(-2, 2);
    std::vector<Motion> motion(static_cast<size_t>(c.bodies) + 1);
    for (size_t i = 1; i < motion.size(); ++i) {
        // Negative zeros too: a skipped row must leave even their sign alone.
        motion[i].velocity = {i % 5 == 0 ? -0.0f : unit(random), unit(random),
                              i % 7 == 0 ? -0.0f : unit(random)};
    }
    return motion;
}

// The rows one at a time, in the order they were made.
float OnePassInOrder(Rows& rows, std::vector<Motion>& motion) {
    using engine::planar_rows::SolveRow;
    float residual = 0;
    for (Row& row : rows.contacts) {
        const float change = SolveRow<false>(row, motion[static_cast<size_t>(row.a)].velocity,
                                             motion[static_cast<size_t>(row.b)].velocity, 0, 0);
        residual = std::max(residual, change * change);
    }
    for (size_t i = 0; i < rows.frictions.size(); ++i) {
        const float normal = rows.contacts[i].applied;
        if (normal > 0) {
            Row& row = rows.frictions[i];
            const float limit = rows.coefficients[i] * normal;
            const float change = SolveRow<true>(row, motion[static_cast<size_t>(row.a)].velocity,
                                                motion[static_cast<size_t>(row.b)].velocity, -limit, limit);
            residual = std::max(residual, change * change);
        }
    }
    return residual;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PlanarRowWavesTable : public testing::TestWithParam<Case> {};

TEST_P(PlanarRowWavesTable, FourAtATimeGiveWhatTheRowsGiveOneAtATime) {
#if !defined(GRIDMILL_PLANAR_ROW_WAVES)
    GTEST_SKIP() << "this build solves its rows one at a time";
#else
    const Case& c = GetParam();
    Rows inOrder = MakeRows(c);
    const Rows made = inOrder;
    std::vector<Motion> expected = StartingMotion(c);
    std::vector<Motion> actual = expected;
    // Solved once before, so what the last solve left in its blocks must not leak into this one.
    PlanarRowWaves waves;
    const Case before{"Before", c.bodies + 20, 700, 0.1f, c.seed + 100};
    const Rows earlier = MakeRows(before);
    std::vector<Motion> earlierMotion = StartingMotion(before);
    waves.Build(earlier.contacts, earlier.frictions, earlier.coefficients, earlierMotion.size());
    waves.Pass(earlierMotion.data());
    waves.Build(made.contacts, made.frictions, made.coefficients, actual.size());
    for (int pass = 0; pass < 6; ++pass) {
        const float want = OnePassInOrder(inOrder, expected);
        EXPECT_TRUE(SameBits(waves.Pass(actual.data()), want)) << "residual of pass " << pass;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(SameBits(actual[i].velocity.x, expected[i].velocity.x)) << "slot " << i;
        EXPECT_TRUE(SameBits(actual[i].velocity.y, expected[i].velocity.y)) << "slot " << i;
        EXPECT_TRUE(SameBits(actual[i].velocity.w, expected[i].velocity.w)) << "slot " << i;
    }
    for (size_t i = 0; i < made.contacts.size(); ++i) {
        EXPECT_TRUE(SameBits(waves.ContactApplied(i), inOrder.contacts[i].applied)) << "contact " << i;
        EXPECT_TRUE(SameBits(waves.FrictionApplied(i), inOrder.frictions[i].applied)) << "friction " << i;
    }
#endif
}

// Four cubes on the floor in one block: the first one's contact does not push, so its friction is
// skipped while the other three slide. Skipping must leave even the sign of its zero velocity alone.
TEST(PlanarRowWavesTest, ASkippedFrictionLeavesItsBodyBitForBit) {
#if !defined(GRIDMILL_PLANAR_ROW_WAVES)
    GTEST_SKIP() << "this build solves its rows one at a time";
#else
    Rows rows;
    std::vector<Motion> motion(5);
    for (int body = 1; body <= 4; ++body) {
        const bool pushes = body > 1;
        Row contact;
        contact.a = body;
        contact.dx = 1;
        contact.kA[0] = -0.5f;
        contact.perImpulse = 1;
        contact.rhs = pushes ? 2.0f : -1.0f;
        Row friction = contact;
        friction.dx = 0;
        friction.dy = 1;
        friction.kA[0] = 0.5f;
        friction.kA[1] = 0.5f;
        friction.rhs = 1;
        rows.contacts.push_back(contact);
        rows.frictions.push_back(friction);
        rows.coefficients.push_back(0.5f);
        motion[static_cast<size_t>(body)].velocity = {pushes ? 1.0f : -0.0f, 0, 0};
    }
    std::vector<Motion> expected = motion;
    Rows inOrder = rows;
    OnePassInOrder(inOrder, expected);
    PlanarRowWaves waves;
    waves.Build(rows.contacts, rows.frictions, rows.coefficients, motion.size());
    waves.Pass(motion.data());
    ASSERT_TRUE(SameBits(expected[1].velocity.x, -0.0f));
    for (size_t i = 1; i < motion.size(); ++i) {
        EXPECT_TRUE(SameBits(motion[i].velocity.x, expected[i].velocity.x)) << "body " << i;
        EXPECT_TRUE(SameBits(motion[i].velocity.y, expected[i].velocity.y)) << "body " << i;
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Rows, PlanarRowWavesTable,
                         testing::Values(Case{"NoRows", 3, 0, 0, 1}, Case{"FewerThanABlock", 4, 3, 0.3f, 2},
                                         Case{"OneBodyOnTheFloor", 1, 9, 1, 3},
                                         Case{"AColumn", 10, 40, 0.1f, 4}, Case{"APile", 300, 2000, 0.1f, 5},
                                         Case{"ManyRowsFewBodies", 6, 500, 0.2f, 6}),
                         [](const testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
