#pragma once
// Makers of the built-in shapes; Mesh::Builtin hands them out by name.

#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

std::shared_ptr<const Mesh> MakeCube();
std::shared_ptr<const Mesh> MakeCylinder();
std::shared_ptr<const Mesh> MakeCapsule();
std::shared_ptr<const Mesh> MakeSphere();
std::shared_ptr<const Mesh> MakeQuad();
std::shared_ptr<const Mesh> MakeDisc();

} // namespace engine
