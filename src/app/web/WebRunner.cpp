#include "app/web/WebRunner.h"

#include "app/Autoplayer.h"
#include "app/DesktopInput.h"
#include "app/QuitSave.h"
#include "app/RunReport.h"
#include "app/SdkOverlay.h"
#include "app/web/PageProbe.h"
#include "engine/audio/Audio.h"
#include "engine/core/SaveStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopSdk.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Joystick.h"
#include "game/boot/GameSetup.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/UiPresenter.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <optional>
#include <string>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Everything a running page keeps between frames.
struct WebGame {
    engine::World world;
    DesktopInput input{world};
    std::shared_ptr<engine::DesktopSdk> sdk;
    std::unique_ptr<Autoplayer> player;
    RunReport report;
    std::string reportJson = "null";
    std::string probeJson = "null";
    SDL_Window* window = nullptr;
    Clock::time_point last = Clock::now();
    int frames = 0;
    bool steeringConnected = false;
    // `?headless` in the page's address: exactly 1/60 s a frame, as a headless desktop run, so a seed plays
    // frame for frame the same game as there.
    bool fixedStep = false;
    std::optional<int> frameLimit;
    std::optional<int> missionLimit;

    void Frame();
    void HandleEvents();
};

std::unique_ptr<WebGame>& Game() {
    static std::unique_ptr<WebGame> game;
    return game;
}

void WebGame::HandleEvents() {
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, nullptr);
    float pixelScale =
        windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A page is not quit from inside; closing the tab ends it.
        input.Handle(event, windowHeight, pixelScale);
    }
    if (input.WantsBack() && sdk && sdk->IsShowing()) {
        sdk->Skip();
    }
}

void WebGame::Frame() {
    Clock::time_point start = Clock::now();
    HandleEvents();
    if (player) {
        player->Step();
    }
    double dt = std::chrono::duration<double>(start - last).count();
    last = start;
    if (fixedStep) {
        world.RunHeadlessFrame();
    } else {
        // A tab in the background gets no frames; coming back must not turn into one huge step.
        world.RunFrame(std::min(dt, 0.1));
    }
    ++frames;
    report.AddFrame(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    report.Sample();
    if ((frameLimit && frames >= *frameLimit) ||
        (missionLimit && report.MissionsCompleted() >= *missionLimit)) {
        // The page stays as the last frame left it, and the report stays readable.
        emscripten_cancel_main_loop();
    }
    if (!steeringConnected) {
        if (game::GameManager* gm = game::GameManager::Registered(); gm && gm->JoyStick) {
            gm->JoyStick->SetInputSource([this] { return input.SteeringInput(); });
        }
        steeringConnected = true;
    }
    if (frames == 1) {
        // The page's start-up time, for measurements: from navigation to the first frame drawn.
        emscripten_run_script("Module.gridmillFirstFrameMs = performance.now()");
    }
}

Autoplayer::Events ReportEvents(RunReport& report) {
    Autoplayer::Events events;
    events.RunFinished = [&report](int run, int mission, int cut, int cubes, float gold) {
        report.CountRunFinished();
        std::printf("run %d: mission %d, cut %d of %d cubes, %.0f gold\n", run, mission, cut, cubes,
                    static_cast<double>(gold));
    };
    return events;
}

// One line that the page shows in place of the game, as well as in the console.
int FailToStart(const std::string& why) {
    std::fprintf(stderr, "gridmill: %s\n", why.c_str());
    return 1;
}

} // namespace

int RunWeb(const Options& options) {
    engine::WindowOptions windowOptions;
    // The page's style sizes the canvas; the browser paces the frames.
    windowOptions.VSync = false;
    std::string error;
    auto renderer = engine::GlRenderer::Create(windowOptions, error);
    if (!renderer) {
        return FailToStart("no WebGL 2 in this browser (" + error + ")");
    }
    engine::Platform::InstallUrlOpener();
    engine::Audio::Initialize(engine::AudioMode::Device);
    engine::SaveStore::SetWrittenHook([] { emscripten_run_script("Module.gridmillSync()"); });

    Game() = std::make_unique<WebGame>();
    WebGame& web = *Game();
    web.window = renderer->Window().Sdl();
    web.fixedStep = options.headless;
    web.frameLimit = options.frames;
    web.missionLimit = options.missions;
    if (!web.fixedStep) {
        web.world.SetClock(std::make_unique<engine::WallClock>());
    }
    web.world.System<engine::RenderSystem>().SetBackend(std::move(renderer));
    game::ConnectUiToRenderer(web.world);
    game::RegisterEverything();
    if (!engine::SceneManager::LoadScene("Scenes/Main")) {
        return FailToStart("cannot load the scene Scenes/Main from the assets");
    }
    if (options.ads == "desktop") {
        web.sdk = InstallDesktopSdk(web.world);
    }
    if (options.autoplay) {
        web.player = std::make_unique<Autoplayer>(web.world, options.seed, ReportEvents(web.report));
        // The built-in player steers alone, as in the desktop window: keys would reset its direction.
        web.steeringConnected = true;
    }
    // 0: one frame per animation frame of the browser; the call returns and the page goes on.
    emscripten_set_main_loop([] { Game()->Frame(); }, 0, false);
    return 0;
}

} // namespace app

// The run report for the page's window.gridmillReport().
extern "C" EMSCRIPTEN_KEEPALIVE const char* gridmill_report() {
    std::unique_ptr<app::WebGame>& game = app::Game();
    if (game) {
        game->reportJson = game->report.ToJson();
    }
    return game ? game->reportJson.c_str() : "null";
}

// The page's window.gridmillProbe(): screens, controls and the crusher, for the browser tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gridmill_probe() {
    std::unique_ptr<app::WebGame>& game = app::Game();
    if (game) {
        game->probeJson = app::ProbePage(game->world);
    }
    return game ? game->probeJson.c_str() : "null";
}

// The page is hidden or left: the record is written as when a phone puts the app away, since a hidden
// page may never run again. The browser gets no frame in between, so this runs inside the page's event.
extern "C" EMSCRIPTEN_KEEPALIVE void gridmill_put_away() {
    app::SaveRecordAtQuit();
}
