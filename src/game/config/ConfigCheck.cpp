/*
 * Checks the loaded config values against fixed ranges and collects the problems as text.
 * CheckTableValues runs one pass each for tuning, missions, skins and upgrades, in that order, and
 * they all append to the caller's list. Nothing stops at the first problem or changes a value, so
 * one run shows everything that is out of range, and a list that did not grow means that all
 * checks passed.
 */
#include "game/config/ConfigCheck.h"

#include "game/core/NumberText.h"

#include <set>

namespace game {
namespace {

// Gold pieces one cube may make, and the weight of one gold value: enough for any design, small enough
// that a run neither floods the pool nor overflows a sum of weights.
constexpr int MaxPiecesPerCube = 50;
// A signed 32-bit sum has room for 2147 weights of this size.
constexpr int MaxWeight = 1000000;
constexpr int MaxLevel = 1000;
// Below 2^24 (16777216), so a float still holds every whole amount up to this limit exactly.
constexpr float MaxGold = 9999999;

// Collects failed conditions under one prefix that names the asset and, for tables, the row. It
// keeps a reference to the caller's list, so the list must outlive it; the checks build a fresh
// one per row.
class Report {
public:
    Report(std::vector<std::string>& out, std::string prefix) : _out(out), _prefix(std::move(prefix)) {}
    void Require(bool ok, const std::string& what) {
        if (!ok) {
            _out.push_back(_prefix + what);
        }
    }

private:
    std::vector<std::string>& _out;
    std::string _prefix;
};

std::string Text(float v) {
    return ShortFloatText(v);
}

void CheckRewards(const MissionData& m, Report& report) {
    // A list with fewer than two entries has no range to compare, and indexing it would run past
    // its end, so it passes here without a message.
    if (m.Rewardnum.size() >= 2) {
        int low = m.Rewardnum[0], high = m.Rewardnum[1];
        // The second number is exclusive, hence the + 1: [1, 51) makes at most 50 pieces and
        // passes, [1, 52) could make 51 and is reported. Equal numbers pass too.
        report.Require(
            low >= 0 && low <= high && high <= MaxPiecesPerCube + 1,
            "rewardnum [" + std::to_string(low) + ", " + std::to_string(high) +
                ") must hold 0 <= " + "first <= second <= " + std::to_string(MaxPiecesPerCube + 1));
    }
    for (float gold : m.Rewardgold) {
        report.Require(gold > 0 && gold <= MaxGold, "rewardgold " + Text(gold) + " must lie in (0, 9999999]");
    }
    for (int weight : m.Rewardweight) {
        // Zero is accepted for a single weight, while a gold value of zero is not.
        report.Require(weight >= 0 && weight <= MaxWeight, "rewardweight " + std::to_string(weight) +
                                                               " must lie in 0 to " +
                                                               std::to_string(MaxWeight));
    }
}

void CheckMissionValues(const ConfigManager& config, std::vector<std::string>& out) {
    for (const MissionData& m : config.MissionTable().dataArray) {
        Report report(out, config.Paths().Mission + ": mission " + std::to_string(m.Id) + ": ");
        const std::pair<const char*, int> limits[] = {
            {"length", m.Length}, {"oil", m.Oil}, {"power", m.Power}, {"size", m.Size}};
        for (const auto& [name, value] : limits) {
            report.Require(value >= 0 && value <= MaxLevel, std::string(name) + " " + std::to_string(value) +
                                                                " must lie in 0 to " +
                                                                std::to_string(MaxLevel));
        }
        report.Require(m.Pic >= 0, "pic " + std::to_string(m.Pic) + " must not be negative");
        CheckRewards(m, report);
    }
}

void CheckSkinValues(const ConfigManager& config, std::vector<std::string>& out) {
    // SkinCount bounds the index, so GetSkinByIndex cannot throw here, even for an empty table.
    for (int i = 0; i < config.SkinCount(); ++i) {
        const SkinData& skin = config.GetSkinByIndex(i);
        Report report(out, config.Paths().Skin + ": skin " + std::to_string(skin.Id) + ": ");
        report.Require(!skin.Modle.empty(), "modle is empty");
        // Zero has to pass, since it marks a skin that is not sold.
        report.Require(skin.Gold >= 0, "gold " + std::to_string(skin.Gold) + " must not be negative");
    }
}

// The integer values accepted in the type column. A new UpgradeType value must be added here as
// well, or its rows are reported.
bool IsUpgradeType(int type) {
    static const std::set<int> types{1, 2, 3, 4, 101, 102, 103};
    return types.count(type) > 0;
}

void CheckUpgradeValues(const ConfigManager& config, std::vector<std::string>& out) {
    for (const UpgradeData& row : config.UpgradeTable().dataArray) {
        Report report(out, config.Paths().Upgrade + ": row " + std::to_string(row.Id) + ": ");
        report.Require(IsUpgradeType(row.Type), "type " + std::to_string(row.Type) + " is not an upgrade");
        report.Require(row.Level >= 0 && row.Level <= MaxLevel, "level " + std::to_string(row.Level) +
                                                                    " must lie in 0 to " +
                                                                    std::to_string(MaxLevel));
        // Unlike a mission's reward gold, a price of zero is valid: it marks the highest level of
        // an in-game upgrade.
        report.Require(row.Gold >= 0 && row.Gold <= MaxGold,
                       "gold " + Text(row.Gold) + " must lie in 0 to 9999999");
        // Size and Power need a parm above zero. The crusher's collider radius, for one, is
        // ColliderBaseScale per unit of Power, so a zero would leave no radius; at the default 0.6
        // the upper limit of 100 gives 60. The other types may have no effect at a level, so they
        // start at 0.
        bool sized = row.Type == static_cast<int>(UpgradeType::Size) ||
                     row.Type == static_cast<int>(UpgradeType::Power);
        if (sized) {
            report.Require(row.Parm > 0 && row.Parm <= 100,
                           "parm " + Text(row.Parm) + " must lie in (0, 100]");
        } else {
            report.Require(row.Parm >= 0 && row.Parm <= 1000000,
                           "parm " + Text(row.Parm) + " must lie in 0 to 1000000");
        }
    }
}

void CheckTuningValues(const ConfigManager& config, std::vector<std::string>& out) {
    const GameTuning& t = config.SOConfig();
    Report report(out, config.Paths().Tuning + ": ");
    // Rounds 800 / MaxPictureCells up, so that the smallest accepted step can never exceed the
    // cell limit. With 160 cells it is 959 / 160 = 5, and 800 / 5 gives exactly 160. With a limit
    // of 150, rounding down would also give 5 and let 160 cells through, while rounding up gives 6
    // and 133 cells.
    int minStep = (800 + MaxPictureCells - 1) / MaxPictureCells;
    report.Require(t.CubeSize >= minStep && t.CubeSize <= 800,
                   "CubeSize " + std::to_string(t.CubeSize) + " must lie in " + std::to_string(minStep) +
                       " to 800 (the picture is 800 / CubeSize cubes a side, at most " +
                       std::to_string(MaxPictureCells) + ")");
    // Zero is refused but 1 is allowed.
    report.Require(t.MissionProgress > 0 && t.MissionProgress <= 1,
                   "MissionProgress " + Text(t.MissionProgress) + " must lie in (0, 1]");
    report.Require(t.FlurTipPercent >= 0 && t.FlurTipPercent <= 1,
                   "FlurTipPercent " + Text(t.FlurTipPercent) + " must lie in 0 to 1");
    report.Require(t.CubeMass > 0, "CubeMass " + Text(t.CubeMass) + " must be above 0");
    report.Require(t.ColliderBaseScale > 0,
                   "ColliderBaseScale " + Text(t.ColliderBaseScale) + " must be above 0");
    const std::pair<const char*, float> notNegative[] = {{"FlurRadio", t.FlurRadio},
                                                         {"GoldTime", t.GoldTime},
                                                         {"CubeDrag", t.CubeDrag},
                                                         {"AngularDrag", t.AngularDrag},
                                                         {"AdGoldMoreRadio", t.AdGoldMoreRadio},
                                                         {"PowerBase", t.PowerBase},
                                                         {"PowerDistanceMin", t.PowerDistanceMin},
                                                         {"SawAudioTime", t.SawAudioTime},
                                                         {"GoldAudioTime", t.GoldAudioTime}};
    // Zero passes for each of these, which switches off a drag or a sound's hold-back time.
    for (const auto& [name, value] : notNegative) {
        report.Require(value >= 0, std::string(name) + " " + Text(value) + " must not be negative");
    }
    // x holds the lower end and y the upper end of a random range; equal ends are fine and give a
    // fixed value, as the defaults 0, 0 do.
    report.Require(t.BoxAngle.x <= t.BoxAngle.y, "BoxAngle must run from its smaller to its larger value");
    report.Require(t.GoldPos.x <= t.GoldPos.y, "GoldPos must run from its smaller to its larger value");
}

} // namespace

void CheckTableValues(const ConfigManager& config, std::vector<std::string>& out) {
    CheckTuningValues(config, out);
    CheckMissionValues(config, out);
    CheckSkinValues(config, out);
    CheckUpgradeValues(config, out);
}

} // namespace game
