#pragma once
// Small worlds built in code for the physics tests, and a behaviour that writes down every contact it hears.

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Lines like "Trigger enter Cube" or "Cube collision-exit Floor", in the order they were heard.
class ContactLog : public Behaviour {
public:
    std::vector<std::string>* Lines = nullptr;
    std::vector<Collision> Collisions;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(Collision& c) override {
        Collisions.push_back(c);
        Write("collision-enter", *c.collider);
    }
    void OnCollisionExit(Collision& c) override { Write("collision-exit", *c.collider); }

private:
    void Write(const char* what, Collider& other) {
        Lines->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> lines;

    PhysicsWorld& Physics() { return world.System<PhysicsWorld>(); }

    GameObject* Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1},
                    Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetLocalPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    GameObject* Sphere(const std::string& name, Vec3 position, float radius, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetLocalPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    // A rigid body that floats: no gravity, so a test decides every motion.
    Rigidbody* Floating(GameObject* go) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    }
    ContactLog* Listen(GameObject* go) {
        auto* log = go->AddComponent<ContactLog>();
        log->Lines = &lines;
        return log;
    }
    // Runs whole headless frames until `count` more physics steps have happened.
    void Steps(int count) {
        const double target = world.GetTime().fixedTime + count * world.GetTime().fixedDeltaTime - 1e-6;
        while (world.GetTime().fixedTime < target) {
            world.RunHeadlessFrame();
        }
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / world.GetTime().fixedDeltaTime + 0.5f)); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
};

} // namespace physics_test
