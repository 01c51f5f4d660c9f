#include "app/GameRunner.h"

#include "app/DemoSession.h"
#include "app/QuitSave.h"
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
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/boot/AssetCheck.h"
#include "game/boot/GameSetup.h"
#include "game/platform/UiPresenter.h"

#include <chrono>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include "app/web/WebRunner.h"
#endif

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
bool UseOffscreenRenderer(engine::World& world, const Options& options) {
    engine::WindowOptions window;
    window.Offscreen = true;
    if (options.size) {
        window.Width = options.size->width;
        window.Height = options.size->height;
    }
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

// Without a frame limit a headless run still ends: ten simulated minutes.
constexpr int HeadlessFrames = 60 * 60 * 10;

// Lays the screen out for --size: the null renderer's viewport, which the cameras take, and the UI's screen.
void UseScreenSize(engine::World& world, const Options& options) {
    if (!options.size) {
        return;
    }
    world.System<engine::RenderSystem>().SetBackend(
        std::make_unique<engine::NullRenderer>(options.size->width, options.size->height));
    world.System<engine::UiSystem>().SetScreenSize(
        {static_cast<float>(options.size->width), static_cast<float>(options.size->height)});
}

int RunHeadless(const Options& options) {
    engine::Audio::Initialize(engine::AudioMode::Silent);
    engine::World world;
    UseScreenSize(world, options);
    game::RegisterEverything();
    if (!engine::SceneManager::LoadScene(StartScene)) {
        return 1;
    }
    std::shared_ptr<engine::DesktopSdk> sdk = options.ads == "desktop" ? InstallDesktopSdk(world) : nullptr;
    if (!options.screenshot.empty() && !UseOffscreenRenderer(world, options)) {
        return 1;
    }
    DemoSession session(world, options);
    int frames = options.frames.value_or(HeadlessFrames);
    for (int i = 0; i < frames; ++i) {
        session.BeforeFrame();
        auto start = std::chrono::steady_clock::now();
        world.RunHeadlessFrame();
        if (session.AfterFrame(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count())) {
            break;
        }
        if (QuitSignalled()) {
            break;
        }
    }
    SaveRecordAtQuit();
    bool written = session.Finish(true);
    if (!options.screenshot.empty() &&
        !world.System<engine::RenderSystem>().SaveScreenshot(options.screenshot)) {
        return 1;
    }
    return written ? 0 : 1;
}

// Where there is no display the window path would open nothing: the headless demo plays instead, on a save
// of its own so the player's progress is left alone, and stops after three missions as `make run`'s does.
Options HeadlessDemo(Options options) {
    options.headless = true;
    options.autoplay = true;
    if (!options.missions && !options.frames) {
        options.missions = 3;
    }
    if (options.dataDir.empty()) {
        std::filesystem::path dir = engine::Platform::DefaultDataDirectory() / "demo";
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        options.dataDir = dir.string();
    }
    return options;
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
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    ConfigurePaths(options);
    if (!AssetsFitToPlay()) {
        return 1;
    }
    engine::Random::Seed(options.seed);
    CatchQuitSignals();
#ifdef __EMSCRIPTEN__
    // In a browser the page is the only place to play.
    return RunWeb(options);
#endif
    if (!options.headless && !engine::Platform::HasDisplay()) {
        std::fprintf(stderr, "gridmill: no display (neither X nor Wayland): running the headless demo\n");
        Options demo = HeadlessDemo(options);
        ConfigurePaths(demo);
        return RunHeadless(demo);
    }
    ConfigurePaths(options);
    if (!options.headless) {
        int result = RunWindow(options);
        if (result >= 0) {
            return result;
        }
        Options demo = HeadlessDemo(options);
        ConfigurePaths(demo);
        return RunHeadless(demo);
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
