// One physics step of a full level: the 80 x 80 picture of still cubes, a floor, two walls, the gold trigger,
// the floating vehicle with its crushing zone, and 0, 500 or 1,500 cut cubes lying in a pile at the foot of
// the picture. The same bodies in a bare Bullet world with the library's default settings run alongside, and
// each engine benchmark reports its time as a ratio of the bare world's ("ratio" below 1 is faster).
//
// Each size runs twice: "settled" lets the pile fall asleep as it would when left alone; "awake" wakes every
// cut cube before each step, as happens during play, when fresh cubes keep landing on the pile and one moving
// cube keeps the whole touching pile awake.

#include "StepTiming.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace engine;
using bench::MillisecondsPerStep;

constexpr int PictureSide = 80;
constexpr float Step = 0.02f;
constexpr int SettleSteps = 600;
constexpr int MeasuredSteps = 200;
constexpr float PictureBottom = 22;
const Vec3 VehicleAt{40, 20.6f, 0.15f};

// Where everything starts, the same for both worlds.
struct Layout {
    std::vector<Vec3> still;
    std::vector<Vec3> cut;
    explicit Layout(int cutCount) {
        engine::RandomStream random(7);
        for (int j = 0; j < PictureSide; ++j) {
            for (int i = 0; i < PictureSide; ++i) {
                still.push_back({static_cast<float>(i), PictureBottom + j, random.Range(0.0f, 0.3f)});
            }
        }
        // Dropped in loose rows a little above the floor; they topple into a pile as they settle.
        for (int k = 0; k < cutCount; ++k) {
            float x = static_cast<float>(k % PictureSide) + random.Range(-0.25f, 0.25f);
            cut.push_back({x, 0.5f + static_cast<float>(k / PictureSide) * 1.05f, random.Range(0.0f, 0.3f)});
        }
    }
};

class EngineLevel {
public:
    explicit EngineLevel(const Layout& layout) : _physics(_world.System<PhysicsWorld>()) {
        Still("Floor", {40, -0.5f, 0.15f}, {100, 1, 4});
        Still("WallLeft", {-2, 60, 0.15f}, {1, 120, 4});
        Still("WallRight", {82, 60, 0.15f}, {1, 120, 4});
        Still("GoldTrigger", {81, 1, 0.15f}, {0.8f, 2, 4})->GetComponent<Collider>()->SetIsTrigger(true);

        GameObject* vehicle = GameObject::Create("Vehicle");
        vehicle->GetTransform().SetLocalPosition(VehicleAt);
        auto* capsule = vehicle->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(0.45f);
        auto* drive = vehicle->AddComponent<Rigidbody>();
        drive->SetUseGravity(false);
        drive->SetDrag(2);
        drive->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
        vehicle->AddComponent<ConstantForce>();
        GameObject* zone = GameObject::Create("Crusher", &vehicle->GetTransform());
        zone->GetTransform().SetLocalPosition({0, 0.5f, 0});
        auto* sphere = zone->AddComponent<SphereCollider>();
        sphere->SetRadius(1);
        sphere->SetIsTrigger(true);

        GameObject* picture = GameObject::Create("Picture");
        picture->GetTransform().SetLocalPosition({0, PictureBottom, 0});
        for (Vec3 p : layout.still) {
            GameObject* cube = GameObject::Create("Cube", &picture->GetTransform());
            cube->GetTransform().SetLocalPosition(p - Vec3{0, PictureBottom, 0});
            // As the game's cube template has it: cut cubes fall past the standing ones.
            cube->AddComponent<BoxCollider>()->SetSolidWhenStill(false);
        }
        // Cut cubes stay children of the picture, as the game leaves them.
        for (Vec3 p : layout.cut) {
            GameObject* cube = GameObject::Create("Cube", &picture->GetTransform());
            cube->GetTransform().SetLocalPosition(p - Vec3{0, PictureBottom, 0});
            cube->AddComponent<BoxCollider>();
            auto* rb = cube->AddComponent<Rigidbody>();
            rb->SetMass(0.05f);
            rb->SetDrag(0);
            rb->SetAngularDrag(0.05f);
            rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                               RigidbodyConstraints::FreezeRotationY);
            _cut.push_back(rb);
        }
        for (int i = 0; i < SettleSteps; ++i) {
            _physics.FixedStep(Step);
        }
    }
    void StepOnce(bool wake) {
        if (wake) {
            for (Rigidbody* rb : _cut) {
                rb->WakeUp();
            }
        }
        _physics.FixedStep(Step);
    }
    int Awake() const { return _physics.GetCounts().awakeBodies; }
    PhysicsWorld::Counts Counts() const { return _physics.GetCounts(); }

private:
    GameObject* Still(const char* name, Vec3 position, Vec3 size) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetLocalPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    World _world;
    PhysicsWorld& _physics;
    std::vector<Rigidbody*> _cut;
};

// The same level set up by hand the way the library's demos do it: default configuration, dispatcher,
// broadphase and solver, every cube its own btRigidBody, still ones with mass 0.
class BareLevel {
public:
    explicit BareLevel(const Layout& layout) {
        Add(&_floor, 0, {40, -0.5f, 0.15f});
        Add(&_wall, 0, {-2, 60, 0.15f});
        Add(&_wall, 0, {82, 60, 0.15f});
        NoResponse(Add(&_gold, 0, {81, 1, 0.15f}));
        btRigidBody* vehicle = Add(&_capsule, 1, {VehicleAt.x, VehicleAt.y, VehicleAt.z});
        vehicle->setFlags(vehicle->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        vehicle->setGravity(btVector3(0, 0, 0));
        vehicle->setLinearFactor(btVector3(1, 1, 0));
        vehicle->setAngularFactor(btVector3(0, 0, 0));
        btRigidBody* zone = Add(&_zone, 0, {VehicleAt.x, VehicleAt.y + 0.5f, VehicleAt.z});
        zone->setCollisionFlags(zone->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        NoResponse(zone);
        for (Vec3 p : layout.still) {
            Add(&_unit, 0, {p.x, p.y, p.z});
        }
        for (Vec3 p : layout.cut) {
            btRigidBody* cube = Add(&_unit, 0.05f, {p.x, p.y, p.z});
            cube->setDamping(0, 0.05f);
            cube->setLinearFactor(btVector3(1, 1, 0));
            cube->setAngularFactor(btVector3(0, 0, 1));
            _cut.push_back(cube);
        }
        for (int i = 0; i < SettleSteps; ++i) {
            _world.stepSimulation(Step, 0, Step);
        }
    }
    ~BareLevel() {
        for (auto& body : _bodies) {
            _world.removeRigidBody(body.get());
        }
    }
    void StepOnce(bool wake) {
        if (wake) {
            for (btRigidBody* cube : _cut) {
                cube->activate(true);
            }
        }
        _world.stepSimulation(Step, 0, Step);
    }
    int Awake() const {
        int awake = 0;
        for (btRigidBody* cube : _cut) {
            awake += cube->isActive() ? 1 : 0;
        }
        return awake;
    }

private:
    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        _world.addRigidBody(_bodies.back().get());
        return _bodies.back().get();
    }
    static void NoResponse(btRigidBody* body) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    btBoxShape _unit{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape _floor{btVector3(50, 0.5f, 2)};
    btBoxShape _wall{btVector3(0.5f, 60, 2)};
    btBoxShape _gold{btVector3(0.4f, 1, 2)};
    btCapsuleShapeX _capsule{0.45f, 1.1f};
    btSphereShape _zone{1};
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<btRigidBody*> _cut;
};

void EngineStep(benchmark::State& state, bool wake) {
    Layout layout(static_cast<int>(state.range(0)));
    auto level = std::make_unique<EngineLevel>(layout);
    state.counters["awake_after_settle"] = level->Awake();
    for (auto _ : state) {
        level->StepOnce(wake);
    }
    PhysicsWorld::Counts counts = level->Counts();
    state.counters["awake"] = counts.awakeBodies;
    state.counters["touching_pairs"] = counts.touchingPairs;
    // The engine world goes before the bare one is timed, so they never share the cache.
    double engineMs = MillisecondsPerStep(*level, wake, MeasuredSteps);
    level.reset();
    BareLevel bare(layout);
    state.counters["bare_awake_after_settle"] = bare.Awake();
    double bareMs = MillisecondsPerStep(bare, wake, MeasuredSteps);
    state.counters["engine_ms"] = engineMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = engineMs / bareMs;
}

void BareStep(benchmark::State& state, bool wake) {
    Layout layout(static_cast<int>(state.range(0)));
    BareLevel level(layout);
    state.counters["awake_after_settle"] = level.Awake();
    for (auto _ : state) {
        level.StepOnce(wake);
    }
}

void BM_PhysicsStepSettled(benchmark::State& state) {
    EngineStep(state, false);
}
void BM_PhysicsStepAwake(benchmark::State& state) {
    EngineStep(state, true);
}
void BM_BareBulletStepSettled(benchmark::State& state) {
    BareStep(state, false);
}
void BM_BareBulletStepAwake(benchmark::State& state) {
    BareStep(state, true);
}

// A picture being cut: every iteration gives rigid bodies to 20 more still cubes, bottom rows first, and
// steps once. The cost includes handing the changes to Bullet (still objects out, bodies in) and the growing
// rubble.
void BM_PhysicsCutTwentyCubesAndStep(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetLocalPosition({40, -0.5f, 0.15f});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 4});
    GameObject* picture = GameObject::Create("Picture");
    picture->GetTransform().SetLocalPosition({0, 2, 0});
    std::vector<GameObject*> cubes;
    for (Vec3 p : Layout(0).still) {
        GameObject* cube = GameObject::Create("Cube", &picture->GetTransform());
        cube->GetTransform().SetLocalPosition(p - Vec3{0, PictureBottom, 0});
        cube->AddComponent<BoxCollider>()->SetSolidWhenStill(false);
        cubes.push_back(cube);
    }
    physics.FixedStep(Step);
    size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) {
            auto* rb = cubes[next++]->AddComponent<Rigidbody>();
            rb->SetMass(0.05f);
            rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                               RigidbodyConstraints::FreezeRotationY);
        }
        physics.FixedStep(Step);
    }
    state.counters["bodies"] = physics.GetCounts().bodies;
}

// A level reset: all 6,400 cubes of a picture go back to the pool and come out again.
void BM_PhysicsPictureRecycle(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    GameObject* picture = GameObject::Create("Picture");
    std::vector<GameObject*> cubes;
    for (Vec3 p : Layout(0).still) {
        GameObject* cube = GameObject::Create("Cube", &picture->GetTransform());
        cube->GetTransform().SetLocalPosition(p);
        cube->AddComponent<BoxCollider>();
        cubes.push_back(cube);
    }
    physics.Flush();
    for (auto _ : state) {
        for (GameObject* cube : cubes) {
            cube->SetActive(false);
        }
        physics.Flush();
        for (GameObject* cube : cubes) {
            cube->SetActive(true);
        }
        physics.Flush();
    }
}

BENCHMARK(BM_PhysicsCutTwentyCubesAndStep)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsPictureRecycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepSettled)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1500)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepAwake)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1500)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletStepSettled)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1500)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletStepAwake)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1500)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMillisecond);

} // namespace
