// make-ui: writes the UI sprites (<out>/UI/Sprites/<Name>.png) and, for the nine-sliced ones,
// <Name>.sprite.json with their border. Everything is white and meant to be tinted, but for the coin.
//
//   make-ui <asset-dir>

#include "SpriteArt.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool Write(const ui_art::SpriteArt& sprite, const std::filesystem::path& dir) {
    std::filesystem::path png = dir / (sprite.Name + ".png");
    if (!sprite.Picture.SavePng(png.string())) {
        std::cerr << "make-ui: cannot write " << png.string() << "\n";
        return false;
    }
    std::filesystem::path side = dir / (sprite.Name + ".sprite.json");
    if (!sprite.Border) {
        std::filesystem::remove(side);
        return true;
    }
    const auto& b = *sprite.Border;
    std::ofstream(side) << "{\"border\":[" << b[0] << "," << b[1] << "," << b[2] << "," << b[3] << "]}\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-ui <asset-dir>\n";
        return 2;
    }
    std::filesystem::path dir = std::filesystem::path(argv[1]) / "UI" / "Sprites";
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const auto& set : {ui_art::MakeFrames(), ui_art::MakeHudIcons(), ui_art::MakeSettingIcons(),
                            ui_art::MakeUpgradeIcons()}) {
        for (const ui_art::SpriteArt& sprite : set) {
            ok = Write(sprite, dir) && ok;
        }
    }
    return ok ? 0 : 1;
}
