/*
 * Makes the render components creatable by name and installs the two loaders, so it has to run
 * before anything asks for them. The names are plain strings, so renaming a class leaves its
 * registered name unchanged.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Add<Camera>("Camera");
    ComponentRegistry::Add<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Add<CameraBrain>("CameraBrain");
    Material::RegisterLoader();
    Font::RegisterLoader();
}

} // namespace engine
