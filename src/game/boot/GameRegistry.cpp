/*
 * Registers the game's managers, views and small UI helpers by name with the engine's component
 * registry, then adds the config loaders and gives GameManager its start hook. It has to run
 * before a scene that uses these components is loaded, CheckAssets included, since that expects
 * the component types to be registered already.
 */
#include "game/boot/GameRegistry.h"

#include "engine/core/ObjectTemplate.h"
#include "game/boot/StartUp.h"
#include "game/config/ConfigAssets.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AdManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/ShowFPS.h"
#include "game/ui/UIBtnScaleEffect.h"
#include "game/ui/UIManager.h"
#include "game/views/FinishView.h"
#include "game/views/GameSkinItem.h"
#include "game/views/GameView.h"
#include "game/views/LevelFinishView.h"
#include "game/views/OnlineView.h"
#include "game/views/SettingView.h"
#include "game/views/SkinBuyView.h"
#include "game/views/SteerHint.h"
#include "game/views/UpgradeLevelText.h"

namespace game {

void RegisterGameComponents() {
    // Each string is the key for its type, independent of the class name: after renaming a class,
    // keep the string, or data that uses the old name no longer finds it.
    engine::ComponentRegistry::Add<ConfigManager>("ConfigManager");
    engine::ComponentRegistry::Add<DataManager>("DataManager");
    engine::ComponentRegistry::Add<ResManager>("ResManager");
    engine::ComponentRegistry::Add<UIManager>("UIManager");
    engine::ComponentRegistry::Add<AdManager>("AdManager");
    engine::ComponentRegistry::Add<ComponentAutoBindTool>("ComponentAutoBindTool");
    engine::ComponentRegistry::Add<UIBtnScaleEffect>("UIBtnScaleEffect");
    engine::ComponentRegistry::Add<ShowFPS>("ShowFPS");
    engine::ComponentRegistry::Add<GameView>("GameView");
    engine::ComponentRegistry::Add<GameSkinItem>("GameSkinItem");
    engine::ComponentRegistry::Add<UpgradeLevelText>("UpgradeLevelText");
    engine::ComponentRegistry::Add<SteerHint>("SteerHint");
    engine::ComponentRegistry::Add<FinishView>("FinishView");
    engine::ComponentRegistry::Add<LevelFinishView>("LevelFinishView");
    engine::ComponentRegistry::Add<SettingView>("SettingView");
    engine::ComponentRegistry::Add<OnlineView>("OnlineView");
    engine::ComponentRegistry::Add<SkinBuyView>("SkinBuyView");
    RegisterConfigLoaders();
    // Hands over the address of StartUp::Run without calling it, so the start-up code is connected
    // to GameManager here.
    GameManager::SetStartHook(&StartUp::Run);
}

} // namespace game
