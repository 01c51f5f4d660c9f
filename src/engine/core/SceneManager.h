#pragma once
// Scene files: loading replaces every top-level object not marked to survive, then tells the listeners.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct SceneInfo {
    std::string path;
    int buildIndex = 0;
};

class SceneManager {
public:
    using Listener = std::function<void(const SceneInfo&)>;
    // Loads "<path>.json" from the asset root; false (and a log line) when it cannot be read.
    static bool LoadScene(const std::string& path);
    static const SceneInfo& ActiveScene();
    static void AddSceneLoadedListener(Listener listener);
    static void ClearListeners();
};

} // namespace engine
