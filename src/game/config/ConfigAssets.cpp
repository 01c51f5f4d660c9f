/*
 * Turns a resource path into a filled config object. RegisterConfigLoaders hands Resources one
 * instance of the same loader template per config type, and each instance locates the JSON file,
 * parses it and lets the type's own Read pick out its fields.
 */
#include "game/config/ConfigAssets.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "game/config/GameTuning.h"
#include "game/config/Mission.h"
#include "game/config/Skin.h"
#include "game/config/Upgrade.h"

#include <memory>
#include <string>

namespace game {
namespace {

template <class T>
std::shared_ptr<T> LoadJsonAsset(const std::string& path) {
    auto file = engine::Resources::Locate(path, ".json");
    if (file.empty()) {
        return nullptr;
    }
    engine::Json json = engine::ReadJsonFile(file.string());
    if (!json.is_object()) {
        // A null value gives up without a message from here; a list, number or string is reported,
        // because Read needs named fields.
        if (!json.is_null()) {
            engine::Log::Error(path + ": expected a JSON object");
        }
        return nullptr;
    }
    engine::LoadContext context(path);
    engine::FieldReader reader(json, context);
    auto asset = std::make_shared<T>();
    asset->Read(reader);
    return asset;
}

template <class T>
void RegisterJsonLoader() {
    engine::Resources::RegisterLoader<T>(&LoadJsonAsset<T>);
}

} // namespace

void RegisterConfigLoaders() {
    RegisterJsonLoader<Mission>();
    RegisterJsonLoader<Skin>();
    RegisterJsonLoader<Upgrade>();
    RegisterJsonLoader<GameTuning>();
}

} // namespace game
