#pragma once
// Values that come with the game itself rather than with its tables or its scene.

namespace game {

struct GameSettings {
    // The hidden gold grant of the main screen: at least this many presses of the upgrades tab, then this
    // many presses of the skins tab in a row, credit the gold. Shown nowhere; it lets the team try late
    // content.
    static constexpr int GrantUpgradesPresses = 5;
    static constexpr int GrantSkinsPresses = 3;
    // What the grant credits; the balance cap leaves it at the maximum.
    static constexpr float GrantGold = 1e9f;
    // The pages the settings screen opens in the device's browser.
    static constexpr const char* PrivacyPolicyUrl = "https://gridmill.example/privacy";
    static constexpr const char* UserAgreementUrl = "https://gridmill.example/terms";
};

} // namespace game
