/*
 * Builds the built-in meshes once, on first request, and hands out shared pointers to those same
 * instances by name.
 */
#include "engine/render/Mesh.h"

#include "engine/render/BuiltinMeshes.h"

#include <map>

namespace engine {

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint16_t> indices)
    : _name(std::move(name)), _vertices(std::move(vertices)), _indices(std::move(indices)) {}

namespace {
// The transparent comparator std::less<> lets Builtin search with a string_view without building a
// std::string. Initialisation of a function-local static is thread-safe.
const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Builtins() {
    static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = [] {
        std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> m;
        for (auto mesh : {MakeCube(), MakeCylinder(), MakeCapsule(), MakeSphere(), MakeQuad(), MakeDisc()}) {
            // The key comes from the mesh's own name, and emplace keeps the first entry if two
            // names are equal.
            m.emplace(mesh->Name(), std::move(mesh));
        }
        return m;
    }();
    return meshes;
}
} // namespace

std::shared_ptr<const Mesh> Mesh::Builtin(std::string_view name) {
    const auto& meshes = Builtins();
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not the order in which the meshes are made.
const std::vector<std::string>& Mesh::BuiltinNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, mesh] : Builtins()) {
            n.push_back(name);
        }
        return n;
    }();
    return names;
}

} // namespace engine
