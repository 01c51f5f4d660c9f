#include "app/GameRunner.h"

#include "app/Autoplayer.h"
#include "app/RunReport.h"
#include "app/SdkOverlay.h"
#include "app/WindowRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FileOutput.h"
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

constexpr const char* StartScene = "Scenes/Main";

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
    world.System<engine::RenderSystem>().SetBackend(std::move(renderer));
    game::ConnectUiToRenderer(world);
    return true;
}

// Output files are checked before the run, so a missing folder or a refused file stops it at once rather
// than after the whole run.
bool OutputsCanBeWritten(const Options& options) {
    for (const auto& [what, path] :
         {std::pair{"screenshot", &options.screenshot}, {"report", &options.report}}) {
        std::string error;
        if (!path->empty() && !engine::CanWriteFile(*path, error)) {
            std::fprintf(stderr, "gridmill: cannot write the %s %s\n", what, error.c_str());
            return false;
        }
    }
    return true;
}

// Says so on stderr when an output could not be written whole; passes `ok` on.
bool Written(const char* what, bool ok, const std::string& error) {
    if (!ok) {
        std::fprintf(stderr, "gridmill: cannot write the %s %s\n", what, error.c_str());
    }
    return ok;
}

// One line per run and per mission, for the demo's reader.
Autoplayer::Events DemoEvents(RunReport& report) {
    Autoplayer::Events events;
    events.RunFinished = [&report](int run, int mission, int cut, int cubes, float gold) {
        report.CountRunFinished();
        std::printf("run %d: mission %d, cut %d of %d cubes (%.0f%%), %.0f gold\n", run, mission, cut, cubes,
                    cubes > 0 ? 100.0 * cut / cubes : 0.0, static_cast<double>(gold));
    };
    events.MissionCompleted = [](int mission, int runs) {
        std::printf("mission %d complete after %d run%s\n", mission, runs, runs == 1 ? "" : "s");
    };
    return events;
}

int RunHeadless(const Options& options) {
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::World world;
    game::RegisterEverything();
    if (!engine::SceneManager::LoadScene(StartScene)) {
        return 1;
    }
    std::shared_ptr<engine::DesktopSdk> sdk = options.ads == "desktop" ? InstallDesktopSdk(world) : nullptr;
    if (!options.screenshot.empty() && !UseOffscreenRenderer(world)) {
        return 1;
    }
    RunReport report;
    std::unique_ptr<Autoplayer> player;
    if (options.autoplay) {
        player = std::make_unique<Autoplayer>(world, options.seed, DemoEvents(report));
    }
    // Without a frame limit a headless run still ends: ten simulated minutes.
    int frames = options.frames.value_or(60 * 60 * 10);
    for (int i = 0; i < frames; ++i) {
        if (player) {
            player->Step();
        }
        auto start = std::chrono::steady_clock::now();
        world.RunHeadlessFrame();
        report.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        report.Sample();
        if (options.missions && report.MissionsCompleted() >= *options.missions) {
            break;
        }
    }
    report.Print();
    std::string error;
    bool shot =
        options.screenshot.empty() ||
        Written("screenshot", world.System<engine::RenderSystem>().SaveScreenshot(options.screenshot, error),
                error);
    bool reported = options.report.empty() || Written("report", report.Write(options.report, error), error);
    return shot && reported ? 0 : 1;
}

// The game runs the asset check before it starts, in a world of its own, so damaged content stops it at
// once with one line naming the file and the fault instead of failing somewhere in play. Broken sounds
// only cost their sound.
bool AssetsFitToPlay() {
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::World checkWorld;
    game::RegisterEverything();
    game::AssetProblems problems = game::CheckAssets(StartScene);
    for (const std::string& p : problems.Harmless) {
        engine::Log::Warning(p + "; the game goes on without it");
    }
    if (problems.Faults.empty()) {
        return true;
    }
    size_t more = problems.Faults.size() - 1;
    std::fprintf(stderr, "gridmill: %s%s\n", problems.Faults.front().c_str(),
                 more ? (" (and " + std::to_string(more) + " more: see gridmill check-assets)").c_str() : "");
    return false;
}

} // namespace

int RunGame(const Options& options) {
    ConfigurePaths(options);
    if (!OutputsCanBeWritten(options) || !AssetsFitToPlay()) {
        return 1;
    }
    engine::Random::Seed(options.seed);
    if (!options.headless) {
        int result = RunWindow(options);
        if (result >= 0) {
            return result;
        }
        std::fprintf(stderr, "gridmill: running headless instead\n");
    }
    return RunHeadless(options);
}

int RunAssetCheck(const Options& options) {
    ConfigurePaths(options);
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::World world;
    game::RegisterEverything();
    game::AssetProblems problems = game::CheckAssets(StartScene);
    for (const std::string& p : problems.Faults) {
        std::printf("%s\n", p.c_str());
    }
    for (const std::string& p : problems.Harmless) {
        std::printf("%s (the game plays on without it)\n", p.c_str());
    }
    size_t count = problems.Faults.size() + problems.Harmless.size();
    std::printf("check-assets: %zu problem%s\n", count, count == 1 ? "" : "s");
    return count == 0 ? 0 : 1;
}

} // namespace app
