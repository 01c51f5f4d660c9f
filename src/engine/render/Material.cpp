/*
 * Loads materials from JSON and gives access to their colour and main texture by property name.
 * RegisterLoader connects Resources to LoadFile, which reads the fields into a new material. The
 * named accessors share two checks, IsColor and IsMainTexture, which log a warning on a mismatch;
 * after one, setters change nothing and getters return a neutral value.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"

namespace engine {

// The file argument says where to read, while name becomes the material's Name and labels the load
// context. JSON whose top level is not an object gives null, just as an unreadable file does.
std::shared_ptr<Material> Material::LoadFile(const std::string& file, const std::string& name) {
    Json j = ReadJsonFile(file);
    if (!j.is_object()) {
        return nullptr;
    }
    // Material files share the template files' field reader, so shape errors read the same everywhere.
    LoadContext context(name);
    FieldReader fields(j, context);
    auto material = std::make_shared<Material>();
    material->Name = name;
    fields.Read("color", material->Color);
    fields.Read("textureOffset", material->MainTextureOffset);
    fields.Read("textureScale", material->MainTextureScale);
    fields.Read("unlit", material->Unlit);
    material->MainTexture = fields.Asset<Texture>("texture");
    return material;
}

void Material::RegisterLoader() {
    Resources::RegisterLoader<Material>([](const std::string& path) -> std::shared_ptr<Material> {
        // The resource path, not the located file path, is passed on as the name. A path with no
        // matching file yields null.
        auto file = Resources::Locate(path, ".mat.json");
        return file.empty() ? nullptr : LoadFile(file.string(), path);
    });
}

// Matching is exact and case-sensitive: "_Color" passes, while "_color" is logged and refused.
bool Material::IsColor(std::string_view property) const {
    if (property == ColorProperty) {
        return true;
    }
    Log::Warning("Material " + Name + ": no colour property " + std::string(property));
    return false;
}

bool Material::IsMainTexture(std::string_view property) const {
    if (property == MainTextureProperty) {
        return true;
    }
    Log::Warning("Material " + Name + ": no texture property " + std::string(property));
    return false;
}

void Material::SetColor(std::string_view property, engine::Color color) {
    if (IsColor(property)) {
        Color = color;
    }
}

// Inside the class the member Color hides the type of the same name, so the body spells the type
// engine::Color. A wrong name gives transparent black.
Color Material::GetColor(std::string_view property) const {
    return IsColor(property) ? Color : engine::Color(0, 0, 0, 0);
}

// A null texture is accepted and clears the main texture.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (IsMainTexture(property)) {
        MainTexture = std::move(texture);
    }
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return IsMainTexture(property) ? MainTexture : nullptr;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (IsMainTexture(property)) {
        MainTextureOffset = offset;
    }
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    return IsMainTexture(property) ? MainTextureOffset : Vec2{};
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    if (IsMainTexture(property)) {
        MainTextureScale = scale;
    }
}

// The fallback is 1, 1 rather than zeros, because a scale of zero would collapse the texture
// coordinates to a single point.
Vec2 Material::GetTextureScale(std::string_view property) const {
    return IsMainTexture(property) ? MainTextureScale : Vec2{1, 1};
}

} // namespace engine
