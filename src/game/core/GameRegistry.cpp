/*
 * Registers the managers, the UI helper components and the config asset loaders in one call.
 */
#include "game/core/GameRegistry.h"

#include "engine/core/ObjectTemplate.h"
#include "game/config/ConfigAssets.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AdManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/ShowFPS.h"
#include "game/ui/UIBtnScaleEffect.h"
#include "game/ui/UIManager.h"

namespace game {

void RegisterGameComponents() {
    engine::ComponentRegistry::Add<ConfigManager>("ConfigManager");
    engine::ComponentRegistry::Add<DataManager>("DataManager");
    engine::ComponentRegistry::Add<ResManager>("ResManager");
    engine::ComponentRegistry::Add<UIManager>("UIManager");
    engine::ComponentRegistry::Add<AdManager>("AdManager");
    engine::ComponentRegistry::Add<ComponentAutoBindTool>("ComponentAutoBindTool");
    engine::ComponentRegistry::Add<UIBtnScaleEffect>("UIBtnScaleEffect");
    engine::ComponentRegistry::Add<ShowFPS>("ShowFPS");
    // Belongs with the component types: ConfigManager::Read asks for Mission, Skin, Upgrade and
    // GameTuning assets while a scene loads, so their loaders must be in place by then.
    RegisterConfigLoaders();
}

} // namespace game
