#pragma once
// A picture for UI images: a texture, the part of it shown, and a nine-slice border whose corners keep their
// size when the image stretches.

#include "engine/core/Math.h"
#include "engine/core/Texture.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>

namespace engine {

// Widths of the fixed edges, in texture pixels.
struct SpriteBorder {
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
    bool IsZero() const { return Left == 0 && Bottom == 0 && Right == 0 && Top == 0; }
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    using Rect = RectTransform::Rect;

    // `rect` in texture pixels from the lower-left corner; the border lies inside it.
    Sprite(std::shared_ptr<const Texture> texture, Rect rect, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture,
                                               SpriteBorder border = {});
    // Reads "<path>.png" and, when there is one, "<path>.sprite.json" {"border":[l,b,r,t], "rect":[x,y,w,h]};
    // null without the picture.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // Makes Resources::Load<Sprite>(path) use Load.
    static void RegisterLoader();

    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    const Rect& PixelRect() const { return _rect; }
    const SpriteBorder& Border() const { return _border; }
    // In texture pixels, which are canvas units on screen.
    Vec2 Size() const { return {_rect.width, _rect.height}; }
    // The shown part as texture coordinates, 0 to 1 from the lower-left corner.
    Rect Uv() const;

private:
    std::shared_ptr<const Texture> _texture;
    Rect _rect;
    SpriteBorder _border;
};

} // namespace engine
