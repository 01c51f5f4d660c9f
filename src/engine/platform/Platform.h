#pragma once
// Where the game keeps its files on this machine, and how it opens web pages.

#include <filesystem>

namespace engine {

class Platform {
public:
    // SDL's per-user folder for the game (made if missing); else $HOME/.local/share/Gridmill; else "data"
    // in the working directory. Needs no SDL subsystem.
    static std::filesystem::path DefaultDataDirectory();
    // Makes Application::OpenURL hand addresses to SDL_OpenURL, which starts the system's handler directly,
    // with no shell to interpret the address; in a browser, to a new tab that holds no handle to the game.
    static void InstallUrlOpener();
    // Whether a window can be shown: an X or Wayland display is named, or SDL_VIDEODRIVER names a driver
    // (the offscreen one needs no display at all).
    static bool HasDisplay();
};

} // namespace engine
