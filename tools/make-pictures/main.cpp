// Writes the mission pictures: <out>/Pic/1.png, 2.png, ... in mission order.

#include "PictureDesigns.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-pictures <asset-dir>\n";
        return 2;
    }
    std::filesystem::path dir = std::filesystem::path(argv[1]) / "Pic";
    std::filesystem::create_directories(dir);
    const auto& designs = pictures::PictureDesigns();
    for (size_t i = 0; i < designs.size(); ++i) {
        pictures::PixelSketch sketch;
        designs[i].Draw(sketch);
        std::string file = (dir / (std::to_string(i + 1) + ".png")).string();
        // The game samples one pixel per cell, so a 10-pixel cell gives the 800-pixel picture it expects.
        if (!sketch.Render(10).SavePng(file)) {
            std::cerr << "make-pictures: cannot write " << file << "\n";
            return 1;
        }
        std::cout << "Pic/" << i + 1 << ".png " << designs[i].Name << ": " << sketch.OpaqueCells()
                  << " cubes\n";
    }
    return 0;
}
