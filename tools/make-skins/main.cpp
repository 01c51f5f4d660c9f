// Writes the skin icons (<out>/Skin/<Model>/Icon<Model>.png and Icon<Model>b.png) and the level's textures
// (<out>/Textures/). The skins' materials and head models are authored files under assets/Skin.

#include "GearIcon.h"
#include "LevelTextures.h"
#include "SkinStyle.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Reports a failed write and returns false instead of stopping, so the caller can go on with the
// other images.
bool Save(const engine::Texture& texture, const std::filesystem::path& file) {
    // The folder has to exist before the PNG is written into it.
    std::filesystem::create_directories(file.parent_path());
    if (!texture.SavePng(file.string())) {
        std::cerr << "make-skins: cannot write " << file.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, as opposed to 1 for a failed write.
    if (argc != 2) {
        std::cerr << "usage: make-skins <asset-dir>\n";
        return 2;
    }
    std::filesystem::path out(argv[1]);
    bool ok = true;
    for (const skins::SkinStyle& style : skins::SkinStyles()) {
        std::filesystem::path dir = out / "Skin" / style.Model;
        std::string icon = std::string("Icon") + style.Model;
        // Save stands before && so that it still runs once ok is false; with the order swapped,
        // one failure would skip all later files.
        ok = Save(skins::PaintGearIcon(style, 256, false), dir / (icon + ".png")) && ok;
        ok = Save(skins::PaintGearIcon(style, 512, true), dir / (icon + "b.png")) && ok;
    }
    std::filesystem::path textures = out / "Textures";
    ok = Save(skins::MakeBeltTexture(), textures / "Belt.png") && ok;
    ok = Save(skins::MakeMetalTexture(), textures / "Metal.png") && ok;
    ok = Save(skins::MakeWallTexture(), textures / "Wall.png") && ok;
    ok = Save(skins::MakeFloorTexture(), textures / "Floor.png") && ok;
    return ok ? 0 : 1;
}
