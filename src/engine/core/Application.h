#pragma once
// Process-wide settings the game reads: where saves live, and the frame rate it asks for.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Opens a web address with the platform's handler; the window's platform layer installs one.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

} // namespace engine
