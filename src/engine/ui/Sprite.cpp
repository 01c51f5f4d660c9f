/*
 * Builds sprites from textures, with an optional JSON side file giving the border and the shown
 * rectangle. Both loading paths end in the constructor, which fits the rectangle to the texture
 * and then the border to that rectangle, so later code reads values already fitted.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps a rectangle inside the texture and a border inside the rectangle, so a bad side file cannot make the
// renderer sample outside the picture.
Sprite::Rect FitRect(Sprite::Rect r, const Texture& texture) {
    float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    r.x = std::clamp(r.x, 0.0f, w);
    r.y = std::clamp(r.y, 0.0f, h);
    // The position is clamped first, so the space left is not negative: in a texture 100 wide, x
    // 80 and width 50 become width 20.
    r.width = std::clamp(r.width, 0.0f, w - r.x);
    r.height = std::clamp(r.height, 0.0f, h - r.y);
    return r;
}

SpriteBorder FitBorder(SpriteBorder b, const Sprite::Rect& r) {
    b.Left = std::max(b.Left, 0.0f);
    b.Right = std::max(b.Right, 0.0f);
    b.Bottom = std::max(b.Bottom, 0.0f);
    b.Top = std::max(b.Top, 0.0f);
    // Borders that would overlap shrink in proportion: left 30 and right 10 in a width of 20 give
    // k = 0.5, hence 15 and 5.
    if (b.Left + b.Right > r.width) {
        float k = r.width / (b.Left + b.Right);
        b.Left *= k;
        b.Right *= k;
    }
    if (b.Bottom + b.Top > r.height) {
        float k = r.height / (b.Bottom + b.Top);
        b.Bottom *= k;
        b.Top *= k;
    }
    return b;
}

// False means absent or malformed. `out` may be partly written by then, so use it only after true.
bool ReadFour(const Json& j, const char* key, float (&out)[4]) {
    if (!j.contains(key)) {
        return false;
    }
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 4) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

} // namespace

// Members initialise in declaration order: _rect reads _texture, as the parameter has been moved
// from, and _border reads the fitted _rect. Reordering the fields would break this.
Sprite::Sprite(std::shared_ptr<const Texture> texture, Rect rect, SpriteBorder border)
    : _texture(std::move(texture)), _rect(_texture ? FitRect(rect, *_texture) : rect),
      _border(FitBorder(border, _rect)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, SpriteBorder border) {
    if (!texture) {
        return nullptr;
    }
    Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return std::make_shared<Sprite>(std::move(texture), whole, border);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    std::shared_ptr<const Texture> texture = Resources::Load<Texture>(path);
    if (!texture) {
        return nullptr;
    }
    Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    SpriteBorder border;
    std::filesystem::path side = Resources::Locate(path, ".sprite.json");
    if (!side.empty()) {
        Json j = ReadJsonFile(side.string());
        float v[4];
        if (ReadFour(j, "border", v)) {
            border = {v[0], v[1], v[2], v[3]};
        } else if (j.is_object() && j.contains("border")) {
            // ReadFour also fails when the key is absent, which is normal; only a present but
            // malformed value earns a warning, and the default stays.
            Log::Warning(path + ".sprite.json: border must be [left, bottom, right, top]");
        }
        if (ReadFour(j, "rect", v)) {
            rect = {v[0], v[1], v[2], v[3]};
        } else if (j.is_object() && j.contains("rect")) {
            Log::Warning(path + ".sprite.json: rect must be [x, y, width, height]");
        }
    }
    return std::make_shared<Sprite>(std::move(texture), rect, border);
}

void Sprite::RegisterLoader() {
    Resources::RegisterLoader<Sprite>([](const std::string& path) { return Load(path); });
}

Sprite::Rect Sprite::Uv() const {
    // An empty texture would divide by zero below, so the full range is returned.
    if (!_texture || _texture->Width() == 0 || _texture->Height() == 0) {
        return {0, 0, 1, 1};
    }
    float w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    // A rectangle (64, 0, 64, 128) in a 256 by 128 texture gives (0.25, 0, 0.25, 1).
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

} // namespace engine
