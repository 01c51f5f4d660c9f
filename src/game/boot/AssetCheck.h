#pragma once
// Proves that everything the game can ask for exists: table rows, pictures, skin folders, vehicle templates,
// pool keys and sound clips. Each problem is one line naming what is missing.

#include <string>
#include <vector>

namespace game {

// Loads `scene` into the current world (every component type registered) and checks it and its assets.
std::vector<std::string> CheckAssets(const std::string& scene);

} // namespace game
