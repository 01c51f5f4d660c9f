/*
 * Builds game objects from JSON templates and reads the physics components back through their
 * getters. Both tests take the same path: register the component types, open a World, parse an
 * ObjectTemplate, instantiate it and look up each component by type. One gives explicit values,
 * the other leaves nearly everything out to pin down the defaults and the handling of a bad
 * constraint name.
 */
#include "support/LogCapture.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(PhysicsComponentsTest, TemplatesSetEveryField) {
    RegisterPhysicsComponents();
    World world;
    // The values checked against defaults in the next test all differ from them here (mass 3
    // against 1, capsule direction 0 against 1), so a field that was not read would show up.
    ObjectTemplate vehicle(Json::parse(R"({"name":"Saw","components":[
        {"type":"Rigidbody","mass":3,"drag":1.5,"angularDrag":0.2,"useGravity":false,"isKinematic":true,
         "constraints":["FreezePositionZ","FreezeRotationX","FreezeRotationY"]},
        {"type":"ConstantForce","force":[1,2,3],"relativeForce":[4,5,6]},
        {"type":"CapsuleCollider","radius":0.9,"height":3,"direction":0,"center":[0,1,0]},
        {"type":"SphereCollider","radius":2,"isTrigger":true},
        {"type":"BoxCollider","size":[1,2,3]}]})"),
                           "Saw/Test");
    GameObject* go = vehicle.Instantiate();
    auto* rb = go->GetComponent<Rigidbody>();
    // Stops the test on null, since the checks below dereference the pointer.
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 3);
    EXPECT_EQ(rb->Drag(), 1.5f);
    EXPECT_EQ(rb->AngularDrag(), 0.2f);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_TRUE(rb->IsKinematic());
    // Equality on the combined flags fails for a missing constraint and for an extra one alike.
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionZ |
                                     RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY);
    auto* force = go->GetComponent<ConstantForce>();
    EXPECT_EQ(force->Force, (Vec3{1, 2, 3}));
    EXPECT_EQ(force->RelativeForce, (Vec3{4, 5, 6}));
    auto* capsule = go->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Radius(), 0.9f);
    EXPECT_EQ(capsule->Height(), 3);
    EXPECT_EQ(capsule->Direction(), 0);
    EXPECT_EQ(capsule->Center(), (Vec3{0, 1, 0}));
    // Only the sphere's entry sets isTrigger, so the flag must not spread to other colliders on
    // the object.
    EXPECT_FALSE(capsule->IsTrigger());
    auto* sphere = go->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere->Radius(), 2);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_EQ(go->GetComponent<BoxCollider>()->Size(), (Vec3{1, 2, 3}));
}

TEST(PhysicsComponentsTest, DefaultsAndUnknownConstraintNames) {
    RegisterPhysicsComponents();
    World world;
    // Listening starts before the template is built, so a warning is caught whether parsing or
    // instantiating raises it.
    testing_support::LogCapture log;
    ObjectTemplate cube(Json::parse(R"({"name":"Cube","components":[
        {"type":"Rigidbody","constraints":["FreezeAll","Sideways"]},{"type":"BoxCollider"},
        {"type":"SphereCollider"},{"type":"CapsuleCollider"}]})"),
                        "Prefabs/Cube");
    GameObject* go = cube.Instantiate();
    auto* rb = go->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->Mass(), 1);
    EXPECT_EQ(rb->Drag(), 0);
    EXPECT_EQ(rb->AngularDrag(), 0.05f);
    EXPECT_TRUE(rb->UseGravity());
    EXPECT_FALSE(rb->IsKinematic());
    // The unknown name neither adds a flag nor discards the valid one listed before it.
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeAll);
    // The message leads with the template's path, the second constructor argument, rather than the
    // object's name.
    EXPECT_TRUE(log.Contains("Prefabs/Cube: Rigidbody: unknown constraint Sideways"));
    EXPECT_EQ(go->GetComponent<BoxCollider>()->Size(), (Vec3{1, 1, 1}));
    EXPECT_EQ(go->GetComponent<SphereCollider>()->Radius(), 0.5f);
    auto* capsule = go->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Radius(), 0.5f);
    EXPECT_EQ(capsule->Height(), 2);
    EXPECT_EQ(capsule->Direction(), 1);
}

} // namespace
