/*
 * Translates SDL events into pointer calls on the UI's event system and into flags that the frame
 * loop collects later. Handle runs once per event and delivers presses at once, while a key for
 * the frame-rate display or for going back only sets a flag, which the matching Wants method reads
 * and clears. Steering takes another path: SteeringInput ignores the events and reads the current
 * state of keyboard and sticks whenever it is asked. Controllers count there only after Handle has
 * opened them.
 */
#include "app/DesktopInput.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <cmath>

namespace app {

namespace {

// Touch fingers get pointer ids after the mouse's 0.
constexpr int FirstTouchId = 1;
// Compared with the summed deflection and not rescaled: 0.19 becomes 0, while 0.21 stays 0.21.
constexpr float StickDeadZone = 0.2f;

// In a window 960 units high at a pixel scale of 2, the point (100, 200) becomes (200, 1520): 960
// * 2 - 200 * 2 = 1520.
engine::Vec2 ScreenPoint(float x, float y, int windowHeight, float pixelScale) {
    // SDL counts from the top-left in window units; the UI from the lower-left in drawable pixels.
    return {x * pixelScale, static_cast<float>(windowHeight) * pixelScale - y * pixelScale};
}

// Adds up the axis of every opened controller, so any of them can steer. SDL finds no controller
// for a device that was not opened, and such a device is passed over. Two pads at 0.7 and 0.6 sum
// to 1.3, which is limited to 1; the limit also catches the raw minimum -32768, which divides to
// slightly below -1.
float StickAxis(SDL_GameControllerAxis axis) {
    float sum = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
            sum += static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
        }
    }
    return std::abs(sum) < StickDeadZone ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, sum));
}

} // namespace

bool DesktopInput::Handle(const SDL_Event& e, int windowHeight, float pixelScale) {
    engine::EventSystem& events = _world.System<engine::UiSystem>().Events();
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event. Those carry SDL_TOUCH_MOUSEID and are
        // dropped here, because the finger events below already deliver the same touch under its
        // own id.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            events.PointerDown(ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                           windowHeight, pixelScale),
                               0);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            events.PointerMove(ScreenPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                           windowHeight, pixelScale),
                               0);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            events.PointerUp(ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                         windowHeight, pixelScale),
                             0);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are 0 to 1 of the window.
        int w = 0;
        // Only the width has to be looked up, since the caller passes the height. When the window
        // is not found, the width stays 0 and the point lands on the left edge.
        SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID);
        if (window) {
            SDL_GetWindowSize(window, &w, nullptr);
        }
        engine::Vec2 p =
            ScreenPoint(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(windowHeight),
                        windowHeight, pixelScale);
        // Folds SDL's 64-bit finger id into a small pointer id that cannot meet the mouse's 0:
        // finger 2003 becomes 1 + 3 = 4. Down, motion and up must compute it alike, or a press
        // would never be released.
        int id = FirstTouchId + static_cast<int>(e.tfinger.fingerId % 1000);
        if (e.type == SDL_FINGERDOWN) {
            events.PointerDown(p, id);
        } else if (e.type == SDL_FINGERMOTION) {
            events.PointerMove(p, id);
        } else {
            events.PointerUp(p, id);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index, which is what the open call expects. StickAxis
        // sees the pad only from here on.
        SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F3 || e.key.keysym.sym == SDLK_f) {
            _fpsToggle = true;
        }
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            // Stays set until WantsBack collects it, so several presses between two looks count as
            // one.
            _back = true;
        }
        break;
    default:
        break;
    }
    return true;
}

engine::Vec2 DesktopInput::SteeringInput() const {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    engine::Vec2 v{0, 0};
    // Scancodes name the key's position, so the WASD block stays in place on other keyboard
    // layouts. Opposite keys cancel each other to 0.
    if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) {
        v.x -= 1;
    }
    if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) {
        v.x += 1;
    }
    if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]) {
        v.y += 1;
    }
    if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]) {
        v.y -= 1;
    }
    v.x += StickAxis(SDL_CONTROLLER_AXIS_LEFTX);
    // The stick's y axis points down.
    v.y -= StickAxis(SDL_CONTROLLER_AXIS_LEFTY);
    return v;
}

} // namespace app
