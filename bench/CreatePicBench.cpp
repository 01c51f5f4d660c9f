// Building a full 80 x 80 picture (6,400 cubes) from a warm pool on the real level.

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"
#include "game/boot/GameSetup.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AudioManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The real assets, except that every mission shows a fully opaque picture.
fs::path FullPictureAssets() {
    fs::path root = fs::temp_directory_path() / "gridmill-bench-assets";
    fs::remove_all(root);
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
    return root;
}

// The level as the main screen has it, with one full picture built and the world run once over it.
game::GameManager& WarmLevel(engine::World& world) {
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::Resources::SetRoot(FullPictureAssets());
    engine::Application::SetPersistentDataPath(fs::temp_directory_path() / "gridmill-bench-data");
    game::RegisterEverything();
    engine::SceneManager::LoadScene("Scenes/Main");
    game::ConfigManager::I().Init();
    game::DataManager::I().Init();
    game::AudioManager::I().Init();
    game::ResManager::I().Init();
    game::GameManager& gm = game::GameManager::I();
    // Warm: the pool has made every cube once, and the world has taken them in.
    gm.CreatePic();
    world.RunHeadlessFrame();
    return gm;
}

void BM_CreatePicFullPictureWarmPool(benchmark::State& state) {
    engine::World world;
    game::GameManager& gm = WarmLevel(world);
    for (auto _ : state) {
        gm.CreatePic();
        state.PauseTiming();
        world.RunHeadlessFrame();
        state.ResumeTiming();
    }
    state.counters["cubes"] = gm.CubeCount();
}
BENCHMARK(BM_CreatePicFullPictureWarmPool)->Unit(benchmark::kMillisecond);

// The whole frame of a state change: the rebuild and the frame that follows it, physics step included, where
// the returned and re-taken cubes reach Bullet.
void BM_CreatePicAndTheFrameAfter(benchmark::State& state) {
    engine::World world;
    game::GameManager& gm = WarmLevel(world);
    for (auto _ : state) {
        gm.CreatePic();
        world.RunHeadlessFrame();
    }
    state.counters["cubes"] = gm.CubeCount();
}
BENCHMARK(BM_CreatePicAndTheFrameAfter)->Unit(benchmark::kMillisecond);

} // namespace
