#pragma once
// The 2D layer drawn over the 3D scene: coloured and textured quads and text, in pixels from the lower-left
// corner of the window, drawn in the order they were submitted. Works without a GPU; the GL renderer uploads
// what it holds once a frame, and consecutive quads with the same texture and clip share one draw call.

#include "engine/core/Math.h"
#include "engine/core/Texture.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Font;

struct Vertex2D {
    Vec2 Position;
    Vec2 Uv;
    engine::Color Color;
};

class DrawList2D {
public:
    using Rect = RectTransform::Rect;
    // Widths of a nine-slice sprite's fixed edges, in texture pixels.
    struct Border {
        float Left = 0, Bottom = 0, Right = 0, Top = 0;
    };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills from the left, vertical from the bottom, radial clockwise from the top; reversed
    // fills start from the other end (counter-clockwise for radial).
    struct Fill {
        FillMethod Method = FillMethod::Horizontal;
        float Amount = 1;
        bool Reverse = false;
    };
    // Consecutive triangles sharing a texture (null: plain colour) and a clip rectangle.
    struct Batch {
        std::shared_ptr<const engine::Texture> Texture;
        bool Clipped = false;
        Rect Clip;
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
    };

    // `uv` is the part of the texture shown, in 0 to 1 from its lower-left corner.
    void DrawQuad(const Rect& rect, Color color, std::shared_ptr<const Texture> texture = nullptr,
                  const Rect& uv = {0, 0, 1, 1});
    // Corners keep their size (border x `borderScale` pixels) while the edges and middle stretch; a rectangle
    // too small for its borders shrinks them evenly.
    void DrawSliced(const Rect& rect, Color color, std::shared_ptr<const Texture> texture, Border border,
                    float borderScale = 1, const Rect& uv = {0, 0, 1, 1});
    // Only the filled part of the sprite, which is cut, not squeezed.
    void DrawFilled(const Rect& rect, Color color, std::shared_ptr<const Texture> texture, Fill fill,
                    const Rect& uv = {0, 0, 1, 1});
    // UTF-8 text with the first line's baseline starting at `origin`.
    void DrawText(Font& font, std::string_view text, Vec2 origin, int pixelSize, Color color);

    // Later drawing is cut to `clip` until ClearClip.
    void SetClip(const Rect& clip);
    void ClearClip();

    void Clear();
    bool Empty() const { return _indices.empty(); }
    const std::vector<Vertex2D>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<Batch>& Batches() const { return _batches; }

private:
    // Opens a new batch unless the last one already draws with this texture and clip.
    void Use(const std::shared_ptr<const Texture>& texture);
    void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);
    void AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
    void AddRadial(const Rect& rect, Color color, const Rect& uv, Fill fill);

    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Batch> _batches;
    bool _clipped = false;
    Rect _clip;
};

} // namespace engine
