#pragma once
// Triangle meshes: positions, normals and texture coordinates, counter-clockwise front faces. The game only
// uses the built-in shapes, made once and shared by name.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
    Vec2 Uv;
};

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint16_t> indices);

    // "Cube" (unit, centred), "Cylinder" and "Capsule" (axis y, radius 0.5, height 2), "Sphere" (radius 0.5),
    // "Quad" (1x1 in x-y, facing +z), "Disc" (radius 0.5 in x-y, facing +z); null for any other name.
    static std::shared_ptr<const Mesh> Builtin(std::string_view name);
    static const std::vector<std::string>& BuiltinNames();

    const std::string& Name() const { return _name; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    // Three a triangle.
    const std::vector<uint16_t>& Indices() const { return _indices; }

private:
    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<uint16_t> _indices;
};

} // namespace engine
