#pragma once
// The command line of the gridmill executable.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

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
    // The built-in player's choice on the finish screen's video offers: "never", "always" or "sometimes".
    std::string offers = "sometimes";
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and writes the reason to `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

} // namespace app
