#pragma once
// Draws the desktop stand-in SDK's full-screen ads over the game, so a desktop run looks like a phone run.

#include <memory>

namespace engine {
class DesktopSdk;
class World;
} // namespace engine

namespace app {

// Installs the stand-in SDK for the game in `world` and draws its overlay each frame; null when not asked
// for.
std::shared_ptr<engine::DesktopSdk> InstallDesktopSdk(engine::World& world);

} // namespace app
