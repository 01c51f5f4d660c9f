#pragma once
// Proves that everything the game loads is there and sound: the scene, table rows and their values,
// pictures, skin folders, vehicle, cube and view templates, materials, the font, pool keys and sound clips.
// Each problem is one line naming the file and the fault. The game runs the same check before it starts.

#include <string>
#include <vector>

namespace game {

struct AssetProblems {
    // The game cannot run with any of these.
    std::vector<std::string> Faults;
    // The game runs without the broken part (a sound stays silent).
    std::vector<std::string> Harmless;
};

// Loads `scene` into the current world (every component type registered) and checks it and its assets.
// Every warning or error logged while loading them counts as a problem too.
AssetProblems CheckAssets(const std::string& scene);

} // namespace game
