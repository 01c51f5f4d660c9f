/*
 * Ties UI component classes to the string names under which ComponentRegistry holds them, then
 * lets Sprite register its loader. One call does both; the strings are separate from the C++
 * names, so renaming a class leaves them unchanged.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/JoystickView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry::Add<Joystick>("Joystick");
    ComponentRegistry::Add<JoystickView>("JoystickView");
    ComponentRegistry::Add<Canvas>("Canvas");
    ComponentRegistry::Add<Image>("Image");
    ComponentRegistry::Add<Text>("Text");
    ComponentRegistry::Add<Button>("Button");
    ComponentRegistry::Add<CanvasGroup>("CanvasGroup");
    Sprite::RegisterLoader();
}

} // namespace engine
