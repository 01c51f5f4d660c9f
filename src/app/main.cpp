// The gridmill executable: plays in a window, runs headless, or checks the assets.

#include "app/GameRunner.h"
#include "app/Options.h"
#include "game/boot/AssetCheck.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string error;
    std::optional<app::Options> options = app::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "gridmill: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (options->help) {
        std::printf("%s", app::UsageText());
        return 0;
    }
    if (options->checkAssets) {
        return app::RunAssetCheck(*options);
    }
    try {
        return app::RunGame(*options);
    } catch (const std::exception& e) {
        // Content the game needs and cannot find (a table row, a template) ends it with its name, not a
        // crash.
        std::fprintf(stderr, "gridmill: %s\n", e.what());
        return 1;
    }
}
