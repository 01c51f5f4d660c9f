#pragma once
// The built-in player. It looks at the screen as a player would and acts only through the same input: pointer
// presses on controls and the joystick's direction. It buys what it can afford, presses play, steers the
// crusher over the cubes still standing, handles every screen and goes on through the missions.

#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class World;
} // namespace engine

namespace app {

class Autoplayer {
public:
    struct Events {
        // A run ended on the finish screen; a mission was completed.
        std::function<void(int run, int mission, int cut, int cubes, float gold)> RunFinished;
        std::function<void(int mission, int runs)> MissionCompleted;
    };

    Autoplayer(engine::World& world, uint32_t seed, Events events);
    // Looks and acts once; call before every frame.
    void Step();

private:
    void Steer();
    void HandleMenu();
    void HandleFinish();
    bool Press(engine::Button* button);
    bool BuyAffordableLevelUpgrade();
    bool BuyAffordableGameUpgrade();
    void NoticeScreens();

    engine::World& _world;
    engine::RandomStream _random;
    Events _events;
    // Frames to wait before the next press, so each press lands on a settled screen.
    int _cooldown = 0;
    bool _finishShown = false;
    int _runs = 0;
    int _runsThisMission = 0;
    int _mission = 0;
    bool _visitedGameUpgrades = false;
    bool _visitedSkins = false;
};

} // namespace app
