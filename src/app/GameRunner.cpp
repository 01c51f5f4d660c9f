/*
 * Prepares paths, the random seed and signal handling, then plays the game in a window or without
 * one. RunGame tries RunWindow first unless a headless run was asked for, and a negative result
 * from it means that RunHeadless takes over. The headless loop lets the built-in player act,
 * advances the world one frame, samples the report and then checks the stop conditions, in that
 * order. RunAssetCheck shares the path setup and the registration but plays no frames.
 */
#include "app/GameRunner.h"

#include "app/Autoplayer.h"
#include "app/QuitSave.h"
#include "app/RunReport.h"
#include "app/SdkOverlay.h"
#include "app/WindowRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/core/AssetCheck.h"
#include "game/core/GameSetup.h"
#include "game/platform/UiPresenter.h"

#include <chrono>
#include <cstdio>

namespace app {

namespace {

// RunWindow spells out the same path itself, so a renamed scene has to change in both places.
constexpr const char* StartScene = "Scenes/Main";

// Must run before anything is loaded or saved, because both roots are global settings. An empty
// option selects the default: the asset path built into the program, or the platform's data
// directory.
void ConfigurePaths(const Options& options) {
    engine::Resources::SetRoot(options.assetsDir.empty() ? std::string(GRIDMILL_DEFAULT_ASSETS)
                                                         : options.assetsDir);
    engine::Application::SetPersistentDataPath(options.dataDir.empty()
                                                   ? engine::Platform::DefaultDataDirectory()
                                                   : std::filesystem::path(options.dataDir));
}

// A screenshot wants the real renderer even without a display: SDL's offscreen driver with Mesa.
bool UseOffscreenRenderer(engine::World& world) {
    engine::WindowOptions window;
    window.Offscreen = true;
    window.VSync = false;
    std::string error;
    auto renderer = engine::GlRenderer::Create(window, error);
    if (!renderer) {
        std::fprintf(stderr, "gridmill: no offscreen renderer for the screenshot: %s\n", error.c_str());
        return false;
    }
    // The render system takes over the renderer here, so the local pointer is empty afterwards.
    world.System<engine::RenderSystem>().SetBackend(std::move(renderer));
    game::ConnectUiToRenderer(world);
    return true;
}

// One line per run and per mission, for the demo's reader.
Autoplayer::Events DemoEvents(RunReport& report) {
    Autoplayer::Events events;
    // Counts the run before printing it, so the report's number of finished runs comes from this
    // event and not from sampling. 30 of 120 cubes prints as 25%.
    events.RunFinished = [&report](int run, int mission, int cut, int cubes, float gold) {
        report.CountRunFinished();
        std::printf("run %d: mission %d, cut %d of %d cubes (%.0f%%), %.0f gold\n", run, mission, cut, cubes,
                    cubes > 0 ? 100.0 * cut / cubes : 0.0, static_cast<double>(gold));
    };
    events.MissionCompleted = [](int mission, int runs) {
        std::printf("mission %d complete after %d run%s\n", mission, runs, runs == 1 ? "" : "s");
    };
    events.SkinGained = [](int skin, int mission) {
        std::printf("skin %d gained in mission %d\n", skin, mission);
    };
    return events;
}

// Plays without a display or sound and returns the process exit code: 1 when the scene, the
// offscreen renderer, the screenshot or the report fails, otherwise 0.
int RunHeadless(const Options& options) {
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::World world;
    game::RegisterEverything();
    if (!engine::SceneManager::LoadScene(StartScene)) {
        return 1;
    }
    // Held until the function returns, because the overlay system keeps only a weak reference to
    // the SDK.
    std::shared_ptr<engine::DesktopSdk> sdk = options.ads == "desktop" ? InstallDesktopSdk(world) : nullptr;
    // Done before the first frame, so a run that could not deliver its picture ends at once
    // instead of after playing.
    if (!options.screenshot.empty() && !UseOffscreenRenderer(world)) {
        return 1;
    }
    // Declared before the player, and so destroyed after it, because the player's events refer to
    // this report.
    RunReport report;
    std::unique_ptr<Autoplayer> player;
    if (options.autoplay) {
        player = std::make_unique<Autoplayer>(world, options.seed, DemoEvents(report),
                                              ParseOfferPolicy(options.offers));
    }
    // Without a frame limit a headless run still ends: ten simulated minutes.
    int frames = options.frames.value_or(60 * 60 * 10);
    for (int i = 0; i < frames; ++i) {
        if (player) {
            player->Step();
        }
        // The clock starts after the player's step, so the reported frame time covers the world's
        // frame alone.
        auto start = std::chrono::steady_clock::now();
        world.RunHeadlessFrame();
        report.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        report.Sample();
        // Checked after Sample, which refreshes the completed missions; checked earlier, the run
        // would play one frame too many. A raised quit signal leaves the loop the same way, so the
        // save and the report below still happen.
        if ((options.missions && report.MissionsCompleted() >= *options.missions) || QuitSignalled()) {
            break;
        }
    }
    // Saving comes first, so the early returns below cannot skip it.
    SaveRecordAtQuit();
    report.Print();
    if (!options.screenshot.empty() &&
        !world.System<engine::RenderSystem>().SaveScreenshot(options.screenshot)) {
        return 1;
    }
    if (!options.report.empty() && !report.Write(options.report)) {
        return 1;
    }
    return 0;
}

} // namespace

int RunGame(const Options& options) {
    ConfigurePaths(options);
    // Seeded once ahead of both kinds of run, so scene loading already draws from the chosen seed.
    engine::Random::Seed(options.seed);
    CatchQuitSignals();
    if (!options.headless) {
        int result = RunWindow(options);
        // RunWindow gives a negative result only when it could not create its renderer, which is
        // before it sets up audio or a world. The headless run therefore starts from a fresh
        // state. Its other failures are positive and end the program.
        if (result >= 0) {
            return result;
        }
        std::fprintf(stderr, "gridmill: running headless instead\n");
    }
    return RunHeadless(options);
}

// Prints one line per problem and then the total. The exit code is 1 for any number of problems,
// so a script can test it directly.
int RunAssetCheck(const Options& options) {
    ConfigurePaths(options);
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::World world;
    game::RegisterEverything();
    std::vector<std::string> problems = game::CheckAssets(StartScene);
    for (const std::string& p : problems) {
        std::printf("%s\n", p.c_str());
    }
    std::printf("check-assets: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

} // namespace app
