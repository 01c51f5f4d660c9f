#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL's browser form opens the page with a handle back to the game's window; a page from the open web gets
// none, and no referrer. The game never waits for the page or asks whether it opened.
EM_JS(void, OpenPageInNewTab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });
#endif

namespace engine {

std::filesystem::path Platform::DefaultDataDirectory() {
    if (char* pref = SDL_GetPrefPath("Gridmill", "Gridmill")) {
        std::filesystem::path path(pref);
        SDL_free(pref);
        return path;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        return "data";
    }
    return std::filesystem::path(home) / ".local" / "share" / "Gridmill";
}

#ifdef __EMSCRIPTEN__
void Platform::InstallUrlOpener() {
    Application::SetUrlOpener([](const std::string& url) { OpenPageInNewTab(url.c_str()); });
}
#else
void Platform::InstallUrlOpener() {
    Application::SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning("OpenURL failed for " + url + ": " + SDL_GetError());
        }
    });
}
#endif

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

bool Platform::HasDisplay() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
}

} // namespace engine
