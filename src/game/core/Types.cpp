/*
 * Maps upgrade types and views to their constant names through two fixed tables. Upgrades are
 * searched pair by pair, in either direction, because their values jump from 4 to 101, while a
 * view's value is its index.
 */
#include "game/core/Types.h"

#include <array>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<UpgradeType, std::string_view>, 8> UpgradeNames{{
    {UpgradeType::None, "None"},
    {UpgradeType::Length, "Length"},
    {UpgradeType::Oil, "Oil"},
    {UpgradeType::Power, "Power"},
    {UpgradeType::Size, "Size"},
    {UpgradeType::Treadmill, "Treadmill"},
    {UpgradeType::Fuil, "Fuil"},
    {UpgradeType::Multiplier, "Multiplier"},
}};

// Position must equal the UIName value: GameView is 1, so its text sits at index 1.
constexpr std::array<std::string_view, 7> ViewNames{
    "None", "GameView", "FinishView", "LevelFinishView", "SettingView", "SkinBuyView", "OnlineView"};

} // namespace

std::string_view UpgradeTypeName(UpgradeType type) {
    for (const auto& [value, name] : UpgradeNames) {
        if (value == type) {
            return name;
        }
    }
    return {};
}

std::optional<UpgradeType> UpgradeTypeFromName(std::string_view name) {
    for (const auto& [value, text] : UpgradeNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view UINameText(UIName name) {
    // A negative value turns into a huge index, so the one bound check rejects it too.
    auto index = static_cast<size_t>(name);
    return index < ViewNames.size() ? ViewNames[index] : std::string_view{};
}

} // namespace game
