/*
 * Keeps process-wide settings in function-local statics, which are built on first use and do not
 * depend on any world. Setters replace the stored value, and the frame rate is also passed on to
 * Time when a world is current.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::filesystem::path& DataPath() {
    static std::filesystem::path path = "data";
    return path;
}
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}
int& FrameRate() {
    static int fps = -1;
    return fps;
}
} // namespace

const std::filesystem::path& Application::PersistentDataPath() {
    return DataPath();
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    DataPath() = std::move(path);
}

int Application::TargetFrameRate() {
    return FrameRate();
}

void Application::SetTargetFrameRate(int fps) {
    // Stored even when there is no world to tell; TargetFrameRate reads this copy.
    FrameRate() = fps;
    if (World::HasCurrent()) {
        Time::SetTargetFrameRate(fps);
    }
}

void Application::OpenURL(const std::string& url) {
    // An empty std::function tests false, so installing an empty opener brings back the logging
    // fallback.
    if (Opener()) {
        Opener()(url);
    } else {
        Log::Info("OpenURL (no handler): " + url);
    }
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

} // namespace engine
