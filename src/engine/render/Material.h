#pragma once
// Surface look of a mesh: a colour, a main texture with offset and scale, lit or unlit. Copied freely: a
// renderer that wants its own look (a scrolling belt) keeps a copy and changes that.

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Material {
public:
    // Name of the main colour property, as files and game code name it.
    static constexpr std::string_view ColorProperty = "_Color";
    // Name of the main texture property, for texture, offset and scale.
    static constexpr std::string_view MainTextureProperty = "_MainTex";

    // Resource path it was loaded from, or empty for one made in code.
    std::string Name;
    engine::Color Color = engine::Color::White();
    std::shared_ptr<Texture> MainTexture;
    Vec2 MainTextureOffset{0, 0};
    Vec2 MainTextureScale{1, 1};
    // Unlit materials show their colour as it is, without the light.
    bool Unlit = false;

    // Reads a material file: {"color":[r,g,b,a], "texture":"<png resource path>", "textureOffset":[x,y],
    // "textureScale":[x,y], "unlit":false}; every key is optional. Null when the file is unreadable.
    static std::shared_ptr<Material> LoadFile(const std::string& file, const std::string& name);
    // Makes Resources::Load<Material>("<path>") read "<path>.mat.json".
    static void RegisterLoader();

    // Named access as the game writes it; only "_Color" and "_MainTex" exist, other names are logged.
    void SetColor(std::string_view property, engine::Color color);
    engine::Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;

private:
    bool IsColor(std::string_view property) const;
    bool IsMainTexture(std::string_view property) const;
};

} // namespace engine
