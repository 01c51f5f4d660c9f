/*
 * Checks how transforms in a parent tree turn local poses into world poses and back, and how
 * objects and components are found in that tree. Each test builds a few objects in a fresh world,
 * changes one link or pose, and reads the result from both the local and the world side. The
 * rotation tests need no tree: they compare quaternions, since different angles can stand for one
 * rotation. Positions are compared with a small tolerance, object links and found components
 * exactly.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // GameObject::Create is given no world, so this one has to stand before a test makes its first
    // object. Objects made without a parent hang under its Root().
    World world;
};

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    Transform& parent = GameObject::Create("P")->GetTransform();
    parent.SetLocalPose({10, 0, 0}, Quat::Euler({0, 0, 90}), {2, 2, 2});
    Transform& child = GameObject::Create("C", &parent)->GetTransform();
    child.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90
    // degrees about z to (0, 2, 0) and moves by 10 to (10, 2, 0).
    ExpectNear(child.Position(), {10, 2, 0});
    child.SetPosition({0, 0, 0});
    // The same steps undone in reverse: (0, 0, 0) less the parent's place is (-10, 0, 0), turned
    // back it is (0, 10, 0), and halved (0, 5, 0).
    ExpectNear(child.LocalPosition(), {0, 5, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
    Transform& a = GameObject::Create("A")->GetTransform();
    a.SetLocalPosition({5, 5, 0});
    Transform& b = GameObject::Create("B")->GetTransform();
    b.SetLocalPosition({1, 2, 3});
    // By default the world position stays and the local one is worked out anew: (1, 2, 3) - (5, 5,
    // 0) = (-4, -3, 3).
    b.SetParent(&a);
    ExpectNear(b.Position(), {1, 2, 3});
    ExpectNear(b.LocalPosition(), {-4, -3, 3});
    // With false the local numbers stay, and without a parent they are the world position, so the
    // object jumps.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), {-4, -3, 3});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndFindWalksPaths) {
    Transform& root = GameObject::Create("Root")->GetTransform();
    for (const char* n : {"a", "b", "c"}) {
        GameObject::Create(n, &root);
    }
    GameObject::Create("deep", root.GetChild(1));
    EXPECT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.GetChild(2)->Name(), "c");
    // The siblings close up behind the moved one: a, b, c becomes b, c, a.
    root.GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0)->Name(), "b");
    EXPECT_EQ(root.GetChild(2)->Name(), "a");
    ASSERT_NE(root.Find("b/deep"), nullptr);
    EXPECT_EQ(root.Find("b/deep")->Name(), "deep");
    EXPECT_EQ(root.Find("a/deep"), nullptr);
}

TEST_F(TransformTest, AParentCannotBecomeItsOwnDescendant) {
    Transform& a = GameObject::Create("A")->GetTransform();
    Transform& b = GameObject::Create("B", &a)->GetTransform();
    // The call must change nothing. Carried out, it would make a ring of a and b cut off from the
    // root, and a walk up the parents would never end.
    a.SetParent(&b);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.Parent(), &world.Root());
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 90, 0}, Vec3{30, 45, 60}, Vec3{0, 0, 270}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        Quat q1 = Quat::Euler(e), q2 = Quat::Euler(back);
        float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
        // The angles may come back as another triple for the same turn, and q and -q are one
        // rotation, so the size of the dot product is compared with 1.
        EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, EulerWithZeroAnglesMatchesTheFullProduct) {
    // Zero angles are left out of the product; the rotation must be the one the three turns make.
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 37, 0}, Vec3{25, 0, 0}, Vec3{0, 0, -45}, Vec3{10, 0, 30},
                   Vec3{0, 90, 15}, Vec3{20, -70, 0}, Vec3{30, 45, 60}}) {
        // Turns about different axes do not commute, so the order y, x, z matters as soon as two
        // angles are not zero, as in {0, 90, 15}. Components are compared one by one, so here the
        // sign of the quaternion must match too.
        Quat expected = Quat::AngleAxis(e.y, {0, 1, 0}) * Quat::AngleAxis(e.x, {1, 0, 0}) *
                        Quat::AngleAxis(e.z, {0, 0, 1});
        Quat q = Quat::Euler(e);
        EXPECT_NEAR(q.x, expected.x, 1e-6f) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(q.y, expected.y, 1e-6f) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(q.z, expected.z, 1e-6f) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(q.w, expected.w, 1e-6f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, ComponentsAreFoundByTypeIncludingDerivedOnes) {
    struct Base : Component {};
    struct Derived : Base {};
    GameObject* root = GameObject::Create("Root");
    GameObject* hidden = GameObject::Create("Hidden", &root->GetTransform());
    hidden->AddComponent<Derived>();
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("Shown", &root->GetTransform());
    auto* visible = shown->AddComponent<Derived>();
    // Hidden is the earlier child, so a search that took inactive objects would return its
    // component instead.
    EXPECT_EQ(root->GetComponentInChildren<Base>(), visible);
    EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Base>(true).size(), 2u);
    EXPECT_EQ(shown->GetComponentInParent<Derived>(), visible);

    // The transform is a component too, found by its own type and by its bases.
    EXPECT_EQ(shown->GetComponent<Transform>(), &shown->GetTransform());
    EXPECT_EQ(shown->GetComponent<RectTransform>(), nullptr);
    GameObject* panel = GameObject::CreateUI("Panel");
    EXPECT_EQ(panel->GetComponent<RectTransform>(), panel->GetRectTransform());
    std::vector<Component*> all = shown->GetComponents<Component>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &shown->GetTransform());
    EXPECT_EQ(all[1], visible);
}

} // namespace
