// One physics step of the game's own level with a pile of the game's own cut cubes: the real scene and the
// mission's picture standing, and N cubes of that picture cut by the crushing zone itself (turned about y
// as the picture turned them, locked to the plane, mass as the cut gives), dropped in loose rows at the
// picture's foot, across the floor from wall to wall, the picture drawn from a fixed seed. The floor is the
// level's slide towards the gold; the gold trigger is switched off so the pile stays whole (in play its cubes
// would turn into gold) and comes to rest against the right wall. "Settled" lets the pile fall asleep (600
// steps, then on until every cube sleeps, 2,500 at most); "awake" wakes every cut cube before each step, as
// play does while fresh cubes keep landing.
//
// The BareBullet rows run the same bodies (every collider of the level, posed as in the game) in a bare
// Bullet world with the library's defaults. The game rows also time that bare world right after their own
// steps, in the same process, and report "ratio" = game / bare.

#include "BenchTempDir.h"
#include "StepTiming.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/boot/GameSetup.h"
#include "game/gameplay/Crusher.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace engine;
using bench::MillisecondsPerStep;

constexpr float Step = 0.02f;
constexpr int SettleSteps = 600;
// A settled pile is stepped on until every cube sleeps, but no longer than this.
constexpr int LongestSettle = 2500;
// The picture's turns and shades are drawn from the engine's generator: the same seed, the same pile.
constexpr uint32_t PictureSeed = 1;
constexpr int MeasuredSteps = 200;
// The vehicle waits at its anchor in the menu; the pile leaves it room.
constexpr float VehicleRoom = 4;
// The floor between the walls, in columns of one cube.
constexpr float FloorLeft = -52;
constexpr int FloorColumns = 105;

// The top of the level's tilted floor at x.
float FloorTop(const Transform& floor, float x) {
    const Vec3 up = floor.Rotation() * Vec3{0, 1, 0};
    const Vec3 centre = floor.Position();
    const float half = floor.LossyScale().y * 0.5f;
    return centre.y + (half - up.x * (x - centre.x)) / up.y;
}

// The main screen's level after start-up, for a player who has played before (so no run starts), with
// `cut` cubes of the picture cut by the crushing zone and dropped at the picture's foot, then left to settle.
class GameLevel {
    bench_support::BenchTempDir _data{"pile"};

public:
    GameLevel(int cut, int settleSteps) : _physics(_world.System<PhysicsWorld>()) {
        Random::Seed(PictureSeed);
        Audio::Initialize(AudioMode::Silent);
        Resources::SetRoot(GRIDMILL_TEST_ASSETS);
        std::ofstream(_data.Path() / "BagDataCenter", std::ios::binary)
            << "\xEF\xBB\xBF{\"Gold\":0,\"FirstTime\":false,\"GameTime\":2}";
        Application::SetPersistentDataPath(_data.Path());
        game::RegisterEverything();
        SceneManager::LoadScene("Scenes/Main");
        _world.RunHeadlessFrame();
        CutAndDrop(cut);
        for (int i = 0; i < settleSteps; ++i) {
            _physics.FixedStep(Step);
        }
    }
    void SettleFully() {
        for (int i = SettleSteps; i < LongestSettle && Awake() > 0; ++i) {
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
    int Awake() const {
        return static_cast<int>(
            std::count_if(_cut.begin(), _cut.end(), [](const Rigidbody* rb) { return !rb->IsSleeping(); }));
    }
    int TouchingPairs() const { return _physics.GetCounts().touchingPairs; }
    World& GetWorld() { return _world; }

private:
    void CutAndDrop(int count) {
        Transform& picture = *_world.Root().Find("Level/CreatePoint");
        _world.Root().Find("Level/GoldTrigger")->GetGameObject().SetActive(false);
        const Transform& floor = *_world.Root().Find("Level/Floor");
        std::vector<Transform*> cubes = picture.Children();
        // The bottom rows first, as a crusher working from below cuts them.
        std::stable_sort(cubes.begin(), cubes.end(), [](const Transform* a, const Transform* b) {
            return a->LocalPosition().y < b->LocalPosition().y;
        });
        auto* crusher = _world.FindObjectOfType<game::Crusher>();
        const float vehicle = _world.Root().Find("Level/CrusherPoint")->Position().x;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
        std::vector<float> columns;
        for (int i = 0; i < FloorColumns; ++i) {
            const float x = FloorLeft + static_cast<float>(i);
            if (std::fabs(x - vehicle) > VehicleRoom) {
                columns.push_back(x);
            }
        }
        const auto perRow = static_cast<int>(columns.size());
        for (int k = 0; k < count && k < static_cast<int>(cubes.size()); ++k) {
            Transform& cube = *cubes[static_cast<size_t>(k)];
            crusher->OnTriggerEnter(*cube.GetGameObject().GetComponent<Collider>());
            const float x = columns[static_cast<size_t>(k % perRow)] + jitter(random);
            const float y = FloorTop(floor, x) + 0.6f + static_cast<float>(k / perRow) * 1.05f;
            cube.SetPosition({x, y, cube.Position().z});
            _cut.push_back(cube.GetGameObject().GetComponent<Rigidbody>());
        }
        crusher->onBelt.clear();
    }

    World _world;
    PhysicsWorld& _physics;
    std::vector<Rigidbody*> _cut;
};

btScalar BulletDamping(float drag) {
    const float keep = 1 - drag * Step;
    return keep <= 0 ? btScalar(1) : btScalar(1 - std::pow(keep, 1 / Step));
}

// Every active collider of a level as a body of a bare Bullet world with the library's default
// configuration, dispatcher, broadphase and solver. Still cubes that bodies pass through in the game pass
// through here too (they pair with nothing); triggers push nothing.
class BareLevel {
public:
    explicit BareLevel(World& level) {
        for (GameObject* root : level.RootObjects()) {
            for (Collider* collider : root->GetComponentsInChildren<Collider>()) {
                Add(*collider);
            }
        }
    }
    ~BareLevel() {
        for (auto& body : _bodies) {
            _world.removeRigidBody(body.get());
        }
    }
    void Settle(bool fully) {
        for (int i = 0; i < (fully ? LongestSettle : SettleSteps) && (i < SettleSteps || Awake() > 0); ++i) {
            _world.stepSimulation(Step, 0, Step);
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
        return static_cast<int>(
            std::count_if(_cut.begin(), _cut.end(), [](const btRigidBody* b) { return b->isActive(); }));
    }

private:
    std::unique_ptr<btCollisionShape> ShapeOf(const Collider& collider) const {
        const Vec3 s = collider.GetTransform().LossyScale();
        if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
            const Vec3 size = box->Size();
            return std::make_unique<btBoxShape>(
                btVector3(size.x * s.x * 0.5f, size.y * s.y * 0.5f, size.z * s.z * 0.5f));
        }
        const float largest = std::max({s.x, s.y, s.z});
        if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
            return std::make_unique<btSphereShape>(sphere->Radius() * largest);
        }
        if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
            const float radius = capsule->Radius() * largest;
            const float straight = std::max(capsule->Height() * largest - 2 * radius, 0.0f);
            switch (capsule->Direction()) {
            case 0:
                return std::make_unique<btCapsuleShapeX>(radius, straight);
            case 1:
                return std::make_unique<btCapsuleShape>(radius, straight);
            default:
                return std::make_unique<btCapsuleShapeZ>(radius, straight);
            }
        }
        return nullptr;
    }

    void Add(const Collider& collider) {
        std::unique_ptr<btCollisionShape> shape = ShapeOf(collider);
        if (!shape) {
            return;
        }
        const Transform& t = collider.GetTransform();
        const Vec3 at = t.LocalToWorld().MultiplyPoint(collider.Center());
        const Quat q = t.Rotation();
        btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z));
        const Rigidbody* rb = collider.AttachedRigidbody();
        const bool moves = rb && !collider.IsTrigger() && &rb->GetGameObject() == &collider.GetGameObject();
        const float mass = moves ? rb->Mass() : 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        if (collider.IsTrigger()) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        if (moves) {
            Configure(*body, *rb);
            _world.addRigidBody(body.get());
        } else if (!rb && !collider.SolidWhenStill()) {
            _world.addRigidBody(body.get(), btBroadphaseProxy::StaticFilter, 0);
        } else {
            if (rb) {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            _world.addRigidBody(body.get());
        }
        _shapes.push_back(std::move(shape));
        _bodies.push_back(std::move(body));
    }

    void Configure(btRigidBody& body, const Rigidbody& rb) {
        const RigidbodyConstraints c = rb.Constraints();
        auto free = [c](RigidbodyConstraints flag) -> btScalar { return HasAll(c, flag) ? 0 : 1; };
        body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                       free(RigidbodyConstraints::FreezePositionY),
                                       free(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                        free(RigidbodyConstraints::FreezeRotationY),
                                        free(RigidbodyConstraints::FreezeRotationZ)));
        body.setDamping(BulletDamping(rb.Drag()), BulletDamping(rb.AngularDrag()));
        if (!rb.UseGravity()) {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        if (rb.GetGameObject().Name().find("Cube") != std::string::npos) {
            _cut.push_back(&body);
        }
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<btRigidBody*> _cut;
};

// The bare twin of a game level, made from the game level as it stands before it settles.
std::unique_ptr<BareLevel> BareTwin(int cut, bool settleFully) {
    GameLevel level(cut, 0);
    auto bare = std::make_unique<BareLevel>(level.GetWorld());
    bare->Settle(settleFully);
    return bare;
}

void GamePile(benchmark::State& state, bool wake) {
    const auto cut = static_cast<int>(state.range(0));
    double gameMs = 0;
    {
        GameLevel level(cut, SettleSteps);
        if (!wake) {
            level.SettleFully();
        }
        state.counters["awake_after_settle"] = level.Awake();
        for (auto _ : state) {
            level.StepOnce(wake);
        }
        state.counters["awake"] = level.Awake();
        state.counters["touching_pairs"] = level.TouchingPairs();
        gameMs = MillisecondsPerStep(level, wake, MeasuredSteps);
    }
    // The game's world goes before the bare one is timed, so they never share the cache.
    std::unique_ptr<BareLevel> bare = BareTwin(cut, !wake);
    state.counters["bare_awake_after_settle"] = bare->Awake();
    const double bareMs = MillisecondsPerStep(*bare, wake, MeasuredSteps);
    state.counters["game_ms"] = gameMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = gameMs / bareMs;
}

void BarePile(benchmark::State& state, bool wake) {
    std::unique_ptr<BareLevel> bare = BareTwin(static_cast<int>(state.range(0)), !wake);
    state.counters["awake_after_settle"] = bare->Awake();
    for (auto _ : state) {
        bare->StepOnce(wake);
    }
    state.counters["awake"] = bare->Awake();
}

void BM_GamePileSettled(benchmark::State& state) {
    GamePile(state, false);
}
void BM_GamePileAwake(benchmark::State& state) {
    GamePile(state, true);
}
void BM_BareBulletGamePileSettled(benchmark::State& state) {
    BarePile(state, false);
}
void BM_BareBulletGamePileAwake(benchmark::State& state) {
    BarePile(state, true);
}

BENCHMARK(BM_GamePileSettled)->Arg(1500)->Iterations(MeasuredSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePileAwake)->Arg(500)->Arg(1500)->Iterations(MeasuredSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletGamePileSettled)->Arg(1500)->Iterations(MeasuredSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBulletGamePileAwake)
    ->Arg(500)
    ->Arg(1500)
    ->Iterations(MeasuredSteps)
    ->Unit(benchmark::kMillisecond);

} // namespace
