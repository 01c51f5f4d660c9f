/*
 * Holds what one object is drawn with and keeps the render system's list in step with the object's
 * active state. OnAttached stores the system pointer that the later hooks use, so it must run
 * before them. Activation adds the renderer and deactivation or detaching removes it, while
 * disabling it merely makes IsVisible false.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool MeshRenderer::IsVisible() const {
    return _enabled && _mesh && GetGameObject().ActiveInHierarchy() && !IsDestroying();
}

void MeshRenderer::SetMesh(std::string_view name) {
    // The requested name is kept even when no mesh matches, so MeshName can be set while GetMesh
    // is null.
    _meshName = std::string(name);
    _mesh = Mesh::Builtin(name);
    if (!_mesh) {
        Log::Warning("MeshRenderer on " + Name() + ": no built-in mesh named \"" + _meshName + "\"");
    }
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    _material = std::move(material);
    _ownMaterial = false;
}

// With no material set, the private one starts from the defaults. Later calls return the same
// object until SetSharedMaterial replaces it.
Material& MeshRenderer::Material() {
    if (!_ownMaterial) {
        _material =
            _material ? std::make_shared<engine::Material>(*_material) : std::make_shared<engine::Material>();
        _ownMaterial = true;
    }
    return *_material;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
}

Color MeshRenderer::DrawColor() const {
    if (const Color* color = _block.MainColor()) {
        return *color;
    }
    return _material ? _material->Color : Color::White();
}

void MeshRenderer::Read(FieldReader& reader) {
    std::string mesh;
    reader.Read("mesh", mesh);
    if (!mesh.empty()) {
        SetMesh(mesh);
    }
    if (auto material = reader.Asset<engine::Material>("material")) {
        SetSharedMaterial(std::move(material));
    }
    if (reader.Has("color")) {
        Color color;
        reader.Read("color", color);
        // Starting from an empty block means a "color" field discards overrides set earlier.
        MaterialPropertyBlock block;
        block.SetColor(engine::Material::ColorProperty, color);
        SetPropertyBlock(block);
    }
    reader.Read("enabled", _enabled);
}

void MeshRenderer::OnAttached() {
    _system = &GetGameObject().GetWorld().System<RenderSystem>();
}

void MeshRenderer::OnHierarchyActiveChanged(bool active) {
    if (active) {
        _system->AddRenderer(this);
    } else {
        _system->RemoveRenderer(this);
    }
}

void MeshRenderer::OnDetached() {
    // Deactivation may already have removed this renderer, so RemoveRenderer has to accept one
    // that is not listed.
    _system->RemoveRenderer(this);
}

} // namespace engine
