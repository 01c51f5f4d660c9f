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

namespace game {
class GameManager;
}

namespace app {

// Which finish-screen video offers the player takes: none, every one, or some of them at random.
enum class OfferPolicy { Never, Always, Sometimes };
// "never", "always"; anything else is "sometimes".
OfferPolicy ParseOfferPolicy(const std::string& when);

// Full deflection towards the nearest cube still standing in the picture; zero when none is left or the
// crusher is on it. The same steering makes runs comparable in tests.
engine::Vec2 SteerTowardsNearestCube(game::GameManager& gm);

class Autoplayer {
public:
    struct Events {
        // A run ended on the finish screen; a mission was completed.
        std::function<void(int run, int mission, int cut, int cubes, float gold)> RunFinished;
        std::function<void(int mission, int runs)> MissionCompleted;
        // A skin joined the player's skins (bought, won by video or granted for runs played).
        std::function<void(int skin, int mission)> SkinGained;
    };

    Autoplayer(engine::World& world, uint32_t seed, Events events,
               OfferPolicy offers = OfferPolicy::Sometimes);
    // Looks and acts once; call before every frame.
    void Step();

private:
    void Steer();
    void HandleMenu();
    void HandleFinish();
    bool Press(engine::Button* button);
    bool BuyAffordableLevelUpgrade();
    bool BuyAffordableGameUpgrade();
    // Presses the entry of the cheapest skin sold for gold that the balance covers; false when there is none.
    bool BuyAffordableSkin();
    // Whether a skin sold for gold costs at most the balance divided by `share`.
    bool AffordableSkinShown(float share);
    bool TakesOffer();
    void NoticeScreens();

    engine::World& _world;
    engine::RandomStream _random;
    Events _events;
    OfferPolicy _offers;
    // Frames to wait before the next press, so each press lands on a settled screen.
    int _cooldown = 0;
    bool _finishShown = false;
    // On the finish screen now showing: whether the player chose on the offer, and the frames it still waits
    // for the video it asked for.
    bool _offerDecided = false;
    int _offerWait = 0;
    int _runs = 0;
    int _runsThisMission = 0;
    int _mission = 0;
    size_t _skinsSeen = 0;
    bool _visitedGameUpgrades = false;
    bool _visitedSkins = false;
    // A skin purchase was tried since the last run began.
    bool _skinTried = false;
};

} // namespace app
