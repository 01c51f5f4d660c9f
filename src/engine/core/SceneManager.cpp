/*
 * Replaces the current scene's objects with those described in a JSON file, then tells the
 * listeners. The file is read and checked before anything is destroyed, so a missing or unreadable
 * scene returns false and leaves the old one standing. The active scene and the listeners are
 * static state shared by all callers.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"

namespace engine {
namespace {
SceneInfo& Active() {
    static SceneInfo info;
    return info;
}
std::vector<SceneManager::Listener>& Listeners() {
    static std::vector<SceneManager::Listener> listeners;
    return listeners;
}
} // namespace

bool SceneManager::LoadScene(const std::string& path) {
    auto file = Resources::Locate(path, ".json");
    if (file.empty()) {
        Log::Error("scene not found: " + path);
        return false;
    }
    Json scene = ReadJsonFile(file.string());
    if (!scene.is_object()) {
        return false;
    }
    World& world = World::Current();
    world.DestroySceneObjects();
    ObjectBuilder builder(path);
    if (scene.contains("objects") && !scene["objects"].is_array()) {
        Log::Error(path + ": objects must be a list");
    } else if (scene.contains("objects")) {
        for (const Json& o : scene["objects"]) {
            builder.Build(o);
        }
    }
    // The builder's queue points into `scene`, which must stay unchanged until this returns.
    builder.ReadFields();
    builder.Place(nullptr);
    int buildIndex = 0;
    FieldReader(scene, LoadContext(path)).Read("buildIndex", buildIndex);
    // Set after Place, so an Awake run by it still sees the previous scene as active, while
    // listeners see the new one.
    Active() = {path, buildIndex};
    // A listener may add another; walk a copy.
    std::vector<Listener> listeners = Listeners();
    for (const Listener& l : listeners) {
        l(Active());
    }
    return true;
}

const SceneInfo& SceneManager::ActiveScene() {
    return Active();
}

void SceneManager::AddSceneLoadedListener(Listener listener) {
    Listeners().push_back(std::move(listener));
}

void SceneManager::ClearListeners() {
    Listeners().clear();
}

} // namespace engine
