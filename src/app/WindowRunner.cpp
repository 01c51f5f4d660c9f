/*
 * Runs the game in a real window until it is closed, a limit is reached or a quit signal arrives.
 * Each pass polls SDL's events into DesktopInput, acts on its flags, lets the session's player
 * move, runs one world frame on measured time and then waits out the rest of the frame's budget.
 * The ways out of the loop all lead to the same ending: save the record, finish the report, take
 * the screenshot.
 */
#include "app/WindowRunner.h"

#include "app/DemoSession.h"
#include "app/DesktopInput.h"
#include "app/LoadedView.h"
#include "app/QuitSave.h"
#include "app/SdkOverlay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopSdk.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/boot/GameSetup.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/UiPresenter.h"
#include "game/ui/ShowFPS.h"
#include "game/ui/UIManager.h"
#include "game/views/GameView.h"
#include "game/views/SettingView.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>

namespace app {

namespace {

// Keys and sticks feed the run's joystick whenever no finger holds it.
void ConnectSteering(DesktopInput& input) {
    game::GameManager* gm = game::GameManager::Registered();
    // Does nothing when the manager or its joystick does not exist.
    if (gm && gm->JoyStick) {
        // The joystick keeps a reference to `input`, which must therefore live for as long as
        // frames are run.
        gm->JoyStick->SetInputSource([&input] { return input.SteeringInput(); });
    }
}

// The scene keeps its frame-rate overlay hidden; the key shows and hides it.
void ToggleFrameRate(engine::World& world) {
    for (const auto& object : world.Objects()) {
        if (object->GetComponent<game::ShowFPS>()) {
            // Flips the first object that carries the component and stops there, so any further
            // ones keep their state.
            object->SetActive(!object->ActiveSelf());
            return;
        }
    }
}

// Escape presses the back or close button of what is on top, as a tap on it would.
void PressBack(engine::World& world) {
    engine::Button* target = nullptr;
    // The settings are asked first, so while they are open Escape closes them and leaves the game
    // view beneath untouched.
    if (game::UIManager::GetUIActive(game::UIName::SettingView)) {
        target = LoadedView<game::SettingView>(game::UIName::SettingView)->m_Btn_Close.Get();
    } else if (auto* main = LoadedView<game::GameView>(game::UIName::GameView);
               main && game::UIManager::GetUIActive(game::UIName::GameView)) {
        switch (main->CurrentStatus()) {
        case game::GameView::Status::Play:
            target = main->m_Btn_Back.Get();
            break;
        case game::GameView::Status::GameUpgrade:
            target = main->m_Btn_GameUpgradeClose.Get();
            break;
        case game::GameView::Status::Skin:
            target = main->m_Btn_SkinClose.Get();
            break;
        // In any other status there is no button to press, and Escape has no effect.
        default:
            break;
        }
    }
    // A hidden or disabled button is left alone, so the key cannot do what a tap could not.
    if (target && target->GetGameObject().ActiveInHierarchy() && target->IsInteractable()) {
        world.System<engine::UiSystem>().Events().Click(*target->GetGameObject().GetRectTransform());
    }
}

// Sleeps for what is left of the frame's share of a second. At 60 frames a second the share is
// about 16.67 ms; after 10 ms of work the remaining 6.67 is cut to 6, since SDL_Delay takes whole
// milliseconds. A rate of 0 or below means no limit.
void WaitForFrameBudget(std::chrono::steady_clock::time_point frameStart) {
    int fps = engine::Application::TargetFrameRate();
    if (fps <= 0) {
        return;
    }
    auto budget = std::chrono::duration<double>(1.0 / fps);
    auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < budget) {
        SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
    }
}

} // namespace

// Returns -1 only when no window could be created, which tells RunGame to go on headless; 0 is
// success and 1 a failure after that point.
int RunWindow(const Options& options) {
    engine::WindowOptions windowOptions;
    if (options.size) {
        windowOptions.Width = options.size->width;
        windowOptions.Height = options.size->height;
    }
    std::string error;
    auto renderer = engine::GlRenderer::Create(windowOptions, error);
    if (!renderer) {
        std::fprintf(stderr, "gridmill: no window (%s): running the headless demo\n", error.c_str());
        return -1;
    }
    // Needed for SDL to report controllers at all; DesktopInput opens each one when its event
    // arrives.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    engine::Platform::InstallUrlOpener();
    engine::Audio::Initialize(engine::AudioMode::Device);
    // Fetched now because the renderer is moved into the render system below and the local pointer
    // is empty from then on.
    SDL_Window* sdlWindow = renderer->Window().Sdl();

    engine::World world;
    world.SetClock(std::make_unique<engine::WallClock>());
    world.System<engine::RenderSystem>().SetBackend(std::move(renderer));
    game::ConnectUiToRenderer(world);
    game::RegisterEverything();
    if (!engine::SceneManager::LoadScene("Scenes/Main")) {
        return 1;
    }
    std::shared_ptr<engine::DesktopSdk> sdk = options.ads == "desktop" ? InstallDesktopSdk(world) : nullptr;
    DesktopInput input(world);
    DemoSession session(world, options);
    // The built-in player steers on its own; keys and sticks are for a person.
    bool steeringConnected = session.Autoplay();
    auto last = std::chrono::steady_clock::now();
    int result = 0;
    for (int frame = 0; (!options.frames || frame < *options.frames) && !QuitSignalled(); ++frame) {
        auto start = std::chrono::steady_clock::now();
        // Read anew each frame, as the window may have been resized or moved to a display with
        // another pixel density.
        int windowWidth = 0, windowHeight = 0, drawableWidth = 0;
        SDL_GetWindowSize(sdlWindow, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(sdlWindow, &drawableWidth, nullptr);
        // A window 540 units wide with 1080 drawable pixels gives 2. A reported width of 0 falls
        // back to 1 to avoid the division.
        float pixelScale =
            windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1;
        SDL_Event event;
        bool open = true;
        while (open && SDL_PollEvent(&event)) {
            // Comes before Handle, because the system may stop the app soon after such an event.
            SaveWhenPutAway(event);
            open = input.Handle(event, windowHeight, pixelScale);
        }
        // A quit request leaves at once, without running another frame.
        if (!open) {
            break;
        }
        if (input.WantsFpsToggle()) {
            ToggleFrameRate(world);
        }
        if (input.WantsBack()) {
            // An ad covers everything, so Escape goes to it first and does not reach the buttons
            // underneath.
            if (sdk && sdk->IsShowing()) {
                sdk->Skip();
            } else {
                PressBack(world);
            }
        }
        // Measured from start to start, so it includes the previous frame's drawing and waiting.
        double dt = std::chrono::duration<double>(start - last).count();
        last = start;
        session.BeforeFrame();
        // A stall (a dragged window) must not turn into one huge step.
        world.RunFrame(std::min(dt, 0.1));
        // Tried once, after the first frame has run. With the built-in player the flag starts out
        // true and this is passed over.
        if (!steeringConnected) {
            ConnectSteering(input);
            steeringConnected = true;
        }
        // The frame's time includes drawing it, unlike a headless one.
        bool done = session.AfterFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (done) {
            break;
        }
        WaitForFrameBudget(start);
    }
    // Stands after the loop so that a closed window, a signal and a reached limit all save the
    // record.
    SaveRecordAtQuit();
    // Prints only for a built-in player or when a report file was asked for, so ordinary play
    // leaves the console quiet. A failed report still lets the screenshot be attempted, and either
    // failure makes the exit code 1.
    if (!session.Finish(session.Autoplay() || !options.report.empty())) {
        result = 1;
    }
    if (!options.screenshot.empty() &&
        !world.System<engine::RenderSystem>().SaveScreenshot(options.screenshot)) {
        result = 1;
    }
    return result;
}

} // namespace app
