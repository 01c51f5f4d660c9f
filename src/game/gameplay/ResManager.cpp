/*
 * Hands out pooled objects and turns skin and mission data into resource paths. Read fills
 * Templates from the scene, Init passes them to the pool, and LoadRes and ReturnToCache then work
 * on the pool alone, so a change to Templates after Init has no effect until Init runs again. The
 * static path builders keep the naming scheme in one place, and each loader asks Resources for the
 * path its builder gives.
 */
#include "game/gameplay/ResManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace game {

void ResManager::Init() {
    for (const PoolEntry& entry : Templates) {
        _pool.Register(entry.Key, entry.Template);
    }
    // One handler for the whole process, however often managers come and go; it serves whichever instance
    // is registered when the scene loads.
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        // Captures nothing: the listener stays for the life of the process, so a captured `this`
        // would dangle once its manager was gone. With no manager registered, a scene load
        // recycles nothing.
        engine::SceneManager::AddSceneLoadedListener([](const engine::SceneInfo&) {
            if (ResManager* manager = Registered()) {
                manager->RecycleAll();
            }
        });
    }
}

engine::GameObject* ResManager::LoadRes(const std::string& key) {
    return _pool.Take(key);
}

void ResManager::ReturnToCache(engine::GameObject* object) {
    _pool.Return(object);
}

void ResManager::RecycleAll() {
    _pool.RecycleAll();
}

void ResManager::RecycleAllAround(const std::function<void()>& retake) {
    _pool.RecycleAllAround(retake);
}

// The model name appears twice, as folder and as file suffix: Modle "3" gives "Skin/3/Icon3", and
// the big icon adds a "b" to make "Skin/3/Icon3b".
std::string ResManager::SkinIconPath(const SkinData& skin) {
    return "Skin/" + skin.Modle + "/Icon" + skin.Modle;
}

std::string ResManager::SkinIconBigPath(const SkinData& skin) {
    return SkinIconPath(skin) + "b";
}

std::string ResManager::SkinHeadPath(const SkinData& skin) {
    return "Skin/" + skin.Modle + "/model" + skin.Modle;
}

// The blank before the name is part of the stored path: Modle "3" gives "Skin/3/Chi_lun 3".
// PipeMaterialPath follows the same pattern.
std::string ResManager::ChiLunMaterialPath(const SkinData& skin) {
    return "Skin/" + skin.Modle + "/Chi_lun " + skin.Modle;
}

std::string ResManager::PipeMaterialPath(const SkinData& skin) {
    return "Skin/" + skin.Modle + "/Gang_gan " + skin.Modle;
}

std::string ResManager::PicPath(const MissionData& mission) {
    return "Pic/" + std::to_string(mission.Pic);
}

std::shared_ptr<engine::Texture> ResManager::LoadSkinIcon(const SkinData& skin) const {
    return engine::Resources::Load<engine::Texture>(SkinIconPath(skin));
}

std::shared_ptr<engine::Texture> ResManager::LoadSkinIconBig(const SkinData& skin) const {
    return engine::Resources::Load<engine::Texture>(SkinIconBigPath(skin));
}

engine::GameObject* ResManager::LoadSkinHead(const SkinData& skin) const {
    auto head = engine::Resources::Load<engine::ObjectTemplate>(SkinHeadPath(skin));
    if (!head) {
        engine::Log::Error("ResManager: no skin head at " + SkinHeadPath(skin));
        return nullptr;
    }
    return head->Instantiate();
}

std::shared_ptr<engine::Material> ResManager::LoadChiLunMaterial(const SkinData& skin) const {
    return engine::Resources::Load<engine::Material>(ChiLunMaterialPath(skin));
}

std::shared_ptr<engine::Material> ResManager::LoadPipeMaterial(const SkinData& skin) const {
    return engine::Resources::Load<engine::Material>(PipeMaterialPath(skin));
}

std::shared_ptr<engine::Texture> ResManager::LoadPic(const MissionData& mission) const {
    return engine::Resources::Load<engine::Texture>(PicPath(mission));
}

void ResManager::Read(engine::FieldReader& reader) {
    // Cleared before the checks, so reading again replaces the old list, and a missing or
    // malformed "Templates" leaves it empty.
    Templates.clear();
    if (!reader.Has("Templates")) {
        return;
    }
    const engine::Json& entries = reader.Raw()["Templates"];
    if (!entries.is_array()) {
        engine::Log::Warning(reader.Context().Source() + ": Templates is not a list");
        return;
    }
    for (const engine::Json& entry : entries) {
        engine::FieldReader entryReader(entry, reader.Context());
        // Each entry is built in place and keeps its list position, which matters because Init
        // registers in order and a repeated key goes to the last entry.
        Templates.emplace_back().Read(entryReader);
    }
}

} // namespace game
