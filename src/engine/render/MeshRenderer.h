#pragma once
// Draws a built-in mesh with a material at its object's transform. Many renderers share one material and
// still differ in colour through their property blocks, so the renderer can draw them all in one call.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderSystem;

class MeshRenderer final : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Enabled, with a mesh, on an object active with all its parents.
    bool IsVisible() const;

    // A built-in mesh by name; an unknown name is logged and leaves the renderer without a mesh.
    void SetMesh(std::string_view name);
    const std::string& MeshName() const { return _meshName; }
    const engine::Mesh* GetMesh() const { return _mesh.get(); }

    // The material drawn with: the shared one, or this renderer's own copy once Material() has made it.
    const std::shared_ptr<engine::Material>& SharedMaterial() const { return _material; }
    // Replaces the material; a copy that Material() made before is dropped.
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    // This renderer's own material, copied from the shared one on the first call, so changes to it (a belt's
    // scrolling offset) touch no other renderer.
    engine::Material& Material();
    bool HasOwnMaterial() const { return _ownMaterial; }

    // Copies the block's values: later changes to `block` do not reach this renderer.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Fills `out` with this renderer's values (empty when none were set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }
    // The colour this renderer is drawn with: the block's "_Color" if it has one, else the material's.
    Color DrawColor() const;

    // Fields "mesh", "material" (resource path), "color" (into the property block), "enabled".
    void Read(FieldReader& reader) override;

protected:
    void OnAttached() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnDetached() override;

private:
    friend class RenderSystem;
    std::shared_ptr<const engine::Mesh> _mesh;
    std::string _meshName;
    std::shared_ptr<engine::Material> _material;
    bool _ownMaterial = false;
    MaterialPropertyBlock _block;
    bool _enabled = true;
    RenderSystem* _system = nullptr;
    // Place in the render system's list of renderers on active objects.
    static constexpr size_t NotListed = static_cast<size_t>(-1);
    size_t _slot = NotListed;
};

} // namespace engine
