#pragma once
// An RGBA8 image readable pixel by pixel, with the origin at the lower-left corner.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    // Reads a PNG file; null when it is missing or unreadable.
    // Pictures larger than this a side are refused: the game's biggest is 1024, and a damaged or hostile
    // header could otherwise ask for gigabytes.
    static constexpr int MaxSide = 4096;
    // Null, with the reason logged, for a file that is not a PNG, is damaged or is too big.
    static std::shared_ptr<Texture> LoadPng(const std::string& file);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Pixels outside the image read as transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Rows from the bottom up, 4 bytes a pixel.
    const std::vector<uint8_t>& Pixels() const { return _rgba; }
    // Raised on every change, so a renderer knows when to upload again.
    uint32_t Version() const { return _version; }
    bool SavePng(const std::string& file) const;

private:
    int _width, _height;
    std::vector<uint8_t> _rgba;
    uint32_t _version = 1;
};

} // namespace engine
