#include "game/boot/StartUp.h"

#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AdManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

std::function<void(std::string_view)>& Listener() {
    static std::function<void(std::string_view)> listener;
    return listener;
}

void Step(std::string_view name) {
    if (Listener()) {
        Listener()(name);
    }
}

void InitAds() {
    try {
        AdManager::I().Init();
    } catch (const engine::NativeError& e) {
        // The manager has already fallen back to working without ads; the game stays playable.
        engine::Log::Error(std::string("AdManager: the ad SDK cannot be bound, playing without ads: ") +
                           e.what());
    }
}

} // namespace

void StartUp::SetStepListener(std::function<void(std::string_view)> listener) {
    Listener() = std::move(listener);
}

void StartUp::Run(GameManager& gameManager) {
    // The order carries dependencies: the audio volume comes from the record DataManager loads, and the pool
    // must be registered before the main screen builds the first picture from it.
    Step("GameManager");
    gameManager.Init();
    Step("ConfigManager");
    ConfigManager::I().Init();
    Step("DataManager");
    DataManager::I().Init();
    Step("AdManager");
    InitAds();
    Step("AudioManager");
    AudioManager::I().Init();
    Step("ResManager");
    ResManager::I().Init();
    Step("GameView");
    UIManager::Notif(UIName::GameView, UIinfo::OpenView);
    // Music needs Sound on as well; AudioManager itself checks Music.
    if (DataManager::I().DataCenter.Sound) {
        Step("BGM");
        AudioManager::I().PlayBGM("BGM");
    }
}

} // namespace game
