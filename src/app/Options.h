#pragma once
// The command line of the gridmill executable.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct Options {
    bool checkAssets = false;
    bool headless = false;
    bool autoplay = false;
    std::optional<int> missions;
    std::optional<int> frames;
    uint32_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshot;
    std::string report;
    // "desktop" plays against the desktop stand-in of the ad SDK; empty keeps the scene's platform.
    std::string ads;
    // The window's size, and the screen the offscreen screenshot and the headless layout are made for;
    // unset: a window of 540 x 960 and a headless screen of 1080 x 1920.
    std::optional<ScreenSize> size;
    // Shows the log's every line, not only warnings, errors and the demo's own lines.
    bool verbose = false;
    // The built-in player's choice on the finish screen's video offers: "never", "always" or "sometimes".
    std::string offers = "sometimes";
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and writes the reason to `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

} // namespace app
