#pragma once
// Where the running game begins its own work: GameManager's start handler runs this once, before the first
// frame of the start scene, when every manager of the scene has registered itself.

#include <functional>
#include <string_view>

namespace game {

class GameManager;

class StartUp {
public:
    // The managers' Init in their fixed order (GameManager, ConfigManager, DataManager, AdManager,
    // AudioManager, ResManager), then the main screen is opened, then the music starts if Sound is on. An ad
    // SDK that cannot be bound is logged and the game goes on without ads.
    static void Run(GameManager& gameManager);
    // Hears each step's name as it begins: the six managers' names, "GameView", then "BGM" when the music is
    // asked for. For diagnostics and tests; empty to stop listening.
    static void SetStepListener(std::function<void(std::string_view step)> listener);
};

} // namespace game
