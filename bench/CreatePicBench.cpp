// Building a full 80 x 80 picture (6,400 cubes) from a warm pool on the real level.

#include "BenchTempDir.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/boot/GameSetup.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/Crusher.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AudioManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The real assets, except that every mission shows a fully opaque picture.
void WriteFullPictureAssets(const fs::path& root) {
    fs::create_directories(root / "Pic");
    for (const auto& entry : fs::directory_iterator(GRIDMILL_TEST_ASSETS)) {
        if (entry.path().filename() != "Pic") {
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
    }
    engine::Texture full(800, 800, {});
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 800; ++x) {
            full.SetPixel(x, y, {x / 800.0f, y / 800.0f, 0.5f, 1});
        }
    }
    for (int i = 1; i <= 20; ++i) {
        full.SavePng((root / "Pic" / (std::to_string(i) + ".png")).string());
    }
}

// The level as the main screen has it (the picture and the vehicle made by the main screen's reset), with one
// full picture built and the world run once over it.
class WarmLevel {
    // Declared first, so they outlive the world that reads from them.
    bench_support::BenchTempDir _assets{"assets"};
    bench_support::BenchTempDir _data{"data"};

public:
    WarmLevel() {
        engine::Audio::Initialize(engine::AudioMode::Silent);
        WriteFullPictureAssets(_assets.Path());
        engine::Resources::SetRoot(_assets.Path());
        engine::Application::SetPersistentDataPath(_data.Path());
        game::RegisterEverything();
        engine::SceneManager::LoadScene("Scenes/Main");
        game::ConfigManager::I().Init();
        game::DataManager::I().Init();
        game::AudioManager::I().Init();
        game::ResManager::I().Init();
        // Warm: the pool has made every cube once, and the world has taken them in.
        Game().ResetGame();
        World.RunHeadlessFrame();
    }
    game::GameManager& Game() { return game::GameManager::I(); }

    engine::World World;
};

void BM_CreatePicFullPictureWarmPool(benchmark::State& state) {
    WarmLevel level;
    game::GameManager& gm = level.Game();
    for (auto _ : state) {
        gm.CreatePic();
        state.PauseTiming();
        level.World.RunHeadlessFrame();
        state.ResumeTiming();
    }
    state.counters["cubes"] = gm.CubeCount();
}
BENCHMARK(BM_CreatePicFullPictureWarmPool)->Unit(benchmark::kMillisecond);

// The whole frame of a state change: the rebuild and the frame that follows it, physics step included, where
// the returned and re-taken cubes reach Bullet.
void BM_CreatePicAndTheFrameAfter(benchmark::State& state) {
    WarmLevel level;
    game::GameManager& gm = level.Game();
    for (auto _ : state) {
        gm.CreatePic();
        level.World.RunHeadlessFrame();
    }
    state.counters["cubes"] = gm.CubeCount();
}
BENCHMARK(BM_CreatePicAndTheFrameAfter)->Unit(benchmark::kMillisecond);

// A run cuts about two thirds of a picture (54 to 78 % in the built-in player's missions).
constexpr double CutShare = 0.6;
constexpr int FramesOfFalling = 5;

// What a run leaves behind: the picture's lowest rows cut by the crushing zone itself, the cut cubes fallen
// for a few frames, and every other one of them gone to gold, which returns it to the pool with its rigid
// body still on.
void LeaveARunBehind(WarmLevel& level) {
    std::vector<engine::Transform*> cubes;
    for (engine::Transform* t : level.Game().CreatePoint->Children()) {
        if (t->GetGameObject().ActiveSelf()) {
            cubes.push_back(t);
        }
    }
    std::stable_sort(cubes.begin(), cubes.end(), [](const engine::Transform* a, const engine::Transform* b) {
        return a->LocalPosition().y < b->LocalPosition().y;
    });
    auto* crusher = level.World.FindObjectOfType<game::Crusher>();
    if (!crusher) {
        throw std::runtime_error("the level has no crushing zone");
    }
    const auto cut = static_cast<size_t>(static_cast<double>(cubes.size()) * CutShare);
    for (size_t k = 0; k < cut; ++k) {
        crusher->OnTriggerEnter(*cubes[k]->GetGameObject().GetComponent<engine::Collider>());
    }
    crusher->onBelt.clear();
    for (int frame = 0; frame < FramesOfFalling; ++frame) {
        level.World.RunHeadlessFrame();
    }
    for (size_t k = 0; k < cut; k += 2) {
        game::ResManager::I().ReturnToCache(&cubes[k]->GetGameObject());
    }
    level.World.RunHeadlessFrame();
}

// The state change at the end of a run: the rebuild over what the run left, and the frame after it.
void BM_CreatePicAfterARunAndTheFrameAfter(benchmark::State& state) {
    WarmLevel level;
    game::GameManager& gm = level.Game();
    for (auto _ : state) {
        state.PauseTiming();
        LeaveARunBehind(level);
        state.ResumeTiming();
        gm.CreatePic();
        level.World.RunHeadlessFrame();
    }
    state.counters["cubes"] = gm.CubeCount();
}
BENCHMARK(BM_CreatePicAfterARunAndTheFrameAfter)->Unit(benchmark::kMillisecond);

} // namespace
