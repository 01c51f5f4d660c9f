#pragma once
// The enumerations every subsystem of the game shares, with the names their constants are stored and
// looked up under.

#include <optional>
#include <string_view>

namespace game {

// Length, Oil, Power and Size are limited per mission; the 100s are the in-game upgrades kept across
// missions.
enum class UpgradeType {
    None = 0,
    Length = 1,
    Oil = 2,
    Power = 3,
    Size = 4,
    Treadmill = 101,
    Fuil = 102,
    Multiplier = 103,
};

// The views, in drawing order: a higher value is drawn on top.
enum class UIName {
    None = 0,
    GameView = 1,
    FinishView = 2,
    LevelFinishView = 3,
    SettingView = 4,
    SkinBuyView = 5,
    OnlineView = 6,
};

// What a view is told through the registry.
enum class UIinfo {
    OpenView = 0,
    CloseView = 1,
    RefreshToken = 2,
    RefreshBtn = 3,
};

// Which store and ad network the build talks to.
enum class Platform {
    NoAD = 0,
    GooglePlay = 1,
    AppStore = 2,
    HMS = 3,
};

// Where an analytics event goes.
enum class StageType {
    OnlyFireBase = 1,
    OnlyUM = 2,
    FireBaseAndUM = 3,
};

// The constant's own name ("Length", "Treadmill"); the save document and analytics events use it.
std::string_view UpgradeTypeName(UpgradeType type);
// The constant with that exact name; none for any other text.
std::optional<UpgradeType> UpgradeTypeFromName(std::string_view name);
// The constant's own name ("GameView"); view templates are stored under it.
std::string_view UINameText(UIName name);

} // namespace game
