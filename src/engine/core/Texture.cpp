/*
 * Keeps an image as one block of bytes, rows from the bottom up, and moves it to and from picture
 * files through stb. Loading checks the header, decodes, then copies the pixels into a shared
 * texture. Pixel reads and writes compute the same offset into the block, and a write inside the
 * image raises the version.
 */
#include "engine/core/Texture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
    // Pads a short buffer with zeros or cuts a long one, so the bounds checks in GetPixel and
    // SetPixel are enough to stay inside it.
    _rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
    int w = 0, h = 0, channels = 0;
    // Reads the header alone, so an oversized picture is refused before memory is taken for its
    // pixels.
    if (!stbi_info(file.c_str(), &w, &h, &channels)) {
        Log::Error(file + ": not a readable picture (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    if (w > MaxSide || h > MaxSide) {
        Log::Error(file + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                   std::to_string(MaxSide) + " a side");
        return nullptr;
    }
    // Files store the top row first; flipping puts row 0 at the bottom, where the game counts from.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error(file + ": not a readable picture (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {0, 0, 0, 0};
    }
    const uint8_t* p =
        &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    uint8_t* p = &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    // Adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where a plain cast gives 127.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
    ++_version;
}

bool Texture::SavePng(const std::string& file) const {
    // PNG stores the top row first, the block the bottom one.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.c_str(), _width, _height, 4, _rgba.data(), _width * 4) != 0;
}

} // namespace engine
