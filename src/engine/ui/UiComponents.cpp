#include "engine/ui/UiComponents.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Joystick.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry::Add<Joystick>("Joystick");
}

} // namespace engine
