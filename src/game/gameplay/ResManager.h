#pragma once
// The game's one place for pooled objects (picture cubes, gold pop-ups) and for the resource paths of skin
// artwork and mission pictures.

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Texture.h"
#include "engine/render/Material.h"
#include "game/config/Mission.h"
#include "game/config/Skin.h"
#include "game/core/Singleton.h"
#include "game/gameplay/PoolEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ResManager : public Singleton<ResManager> {
public:
    // The pooled templates, set in the scene: one keyed "Cube" and one per gold value a mission can award,
    // keyed by the value's ShortFloatText.
    std::vector<PoolEntry> Templates;

    // Registers Templates with the pool in order (a later entry under a key replaces an earlier one), and
    // has every scene load recycle the pool.
    void Init() override;
    // An active object for `key`: the idle copy returned most recently, else a new top-level copy that
    // survives scene loads. Null when no template has that key.
    engine::GameObject* LoadRes(const std::string& key);
    // Deactivates an object the pool handed out and keeps it for reuse; any other object, or one already
    // returned, is left alone.
    void ReturnToCache(engine::GameObject* object);
    // Returns every pooled object that is handed out.
    void RecycleAll();
    // Returns every pooled object that is handed out, then runs `retake`: what it takes again comes back
    // as it stands, and what it leaves is deactivated after it.
    void RecycleAllAround(const std::function<void()>& retake);

    static std::string SkinIconPath(const SkinData& skin);
    static std::string SkinIconBigPath(const SkinData& skin);
    static std::string SkinHeadPath(const SkinData& skin);
    static std::string ChiLunMaterialPath(const SkinData& skin);
    static std::string PipeMaterialPath(const SkinData& skin);
    static std::string PicPath(const MissionData& mission);

    // Each load is null when nothing is stored at the path.
    std::shared_ptr<engine::Texture> LoadSkinIcon(const SkinData& skin) const;
    std::shared_ptr<engine::Texture> LoadSkinIconBig(const SkinData& skin) const;
    // A new copy of the skin's head at the top level, owned by the caller and never pooled. A missing head
    // is logged as an error and gives null.
    engine::GameObject* LoadSkinHead(const SkinData& skin) const;
    std::shared_ptr<engine::Material> LoadChiLunMaterial(const SkinData& skin) const;
    std::shared_ptr<engine::Material> LoadPipeMaterial(const SkinData& skin) const;
    std::shared_ptr<engine::Texture> LoadPic(const MissionData& mission) const;

    void Read(engine::FieldReader& reader) override;

private:
    engine::ObjectPool _pool;
};

} // namespace game
