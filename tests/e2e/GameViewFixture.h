#pragma once
// The main screen on the real game, for a player who comes back: the save file holds a record of the test's
// choosing when the game starts, and presses go through the event system onto the screen's own controls.

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ScreenFixture.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/views/GameView.h"

#include <stdexcept>
#include <string>

namespace testing_support {

class GameViewFixture : public ScreenFixture {
protected:
    // The save document when the game starts (without its byte-order mark); empty: no save file at all.
    std::string StoredRecord = R"({"FirstTime":false})";

    void SetUp() override {
        if (!StoredRecord.empty()) {
            dataDir.Write("BagDataCenter", "\xEF\xBB\xBF" + StoredRecord);
        }
        ScreenFixture::SetUp();
    }

    static game::GameView& View() {
        for (const engine::Handle<game::AbstractUI>& view : *game::UIManager::_allUI) {
            if (auto* main = dynamic_cast<game::GameView*>(view.Get())) {
                return *main;
            }
        }
        throw std::logic_error("the main screen is not loaded");
    }
    static game::BagDataCenter& Record() { return game::DataManager::I().DataCenter; }
    static game::GameManager& Game() { return game::GameManager::I(); }

    // The real table's row for one level of an upgrade; the tests read prices and effects from it, so they
    // hold whatever the tables are tuned to.
    static const game::UpgradeData& UpgradeRow(game::UpgradeType type, int level) {
        for (const game::UpgradeData& row : game::ConfigManager::I().UpgradeTable().dataArray) {
            if (row.Type == static_cast<int>(type) && row.Level == level) {
                return row;
            }
        }
        throw std::logic_error("the upgrade table has no such level");
    }
    // What the next level costs when the upgrade is at `level`.
    static float Price(game::UpgradeType type, int level) { return UpgradeRow(type, level).Gold; }
    static std::string Money(float gold) { return game::DataManager::GetShowMoney(gold); }
    static const game::MissionData& Mission(int id) { return *game::ConfigManager::I().GetMissionById(id); }
    // Sets the balance through the gold rule, as a pop-up or a reward would change it.
    static void SetGold(float gold) { Record().ChangeGold(gold - Record().Gold()); }

    // A tap at the centre of a control, handled at the start of the next frame, which this runs.
    void Press(const engine::Component& control) {
        world.System<engine::UiSystem>().Events().Click(*control.GetGameObject().GetRectTransform());
        RunFrames(1);
    }
    // Switched on itself, whether or not its panel is shown.
    static bool On(const engine::Component& control) { return control.GetGameObject().ActiveSelf(); }
    // On screen: switched on with all its parents.
    static bool Visible(const engine::Component& control) {
        return control.GetGameObject().ActiveInHierarchy();
    }

    struct Row {
        engine::Button& Buy;
        engine::Text& Money;
        engine::RectTransform& Block;
        engine::RectTransform& Ad;
        engine::Text& AdMoney;
    };
    static Row RowOf(game::UpgradeType type) {
        game::GameView& v = View();
        using game::UpgradeType;
        switch (type) {
        case UpgradeType::Length:
            return {*v.m_Btn_Length, *v.m_Txt_Length, *v.m_Trans_BlockLength, *v.m_Trans_AdLength,
                    *v.m_Txt_AdLength};
        case UpgradeType::Oil:
            return {*v.m_Btn_Oil, *v.m_Txt_Oil, *v.m_Trans_BlockOil, *v.m_Trans_AdOil, *v.m_Txt_AdOil};
        case UpgradeType::Power:
            return {*v.m_Btn_Power, *v.m_Txt_Power, *v.m_Trans_BlockPower, *v.m_Trans_AdPower,
                    *v.m_Txt_AdPower};
        case UpgradeType::Size:
            return {*v.m_Btn_Size, *v.m_Txt_Size, *v.m_Trans_BlockSize, *v.m_Trans_AdSize, *v.m_Txt_AdSize};
        case UpgradeType::Treadmill:
            return {*v.m_Btn_Treadmill, *v.m_Txt_Treadmill, *v.m_Trans_BlockTreadmill, *v.m_Trans_AdTreadmill,
                    *v.m_Txt_AdTreadmill};
        case UpgradeType::Fuil:
            return {*v.m_Btn_Fuil, *v.m_Txt_Fuil, *v.m_Trans_BlockFuil, *v.m_Trans_AdFuil, *v.m_Txt_AdFuil};
        default:
            return {*v.m_Btn_Multiplier, *v.m_Txt_Multiplier, *v.m_Trans_BlockMultiplier,
                    *v.m_Trans_AdMultiplier, *v.m_Txt_AdMultiplier};
        }
    }
    // What a row shows, in one line: its price text, "blocked" with the block node, and "video" with the
    // missing gold when it offers a video ("270 blocked video 70").
    static std::string RowState(game::UpgradeType type) {
        Row row = RowOf(type);
        std::string state = row.Money.Content;
        if (On(row.Block)) {
            state += " blocked";
        }
        if (On(row.Ad)) {
            state += " video " + row.AdMoney.Content;
        }
        return state;
    }
    void PressRow(game::UpgradeType type) { Press(RowOf(type).Buy); }
    // The way back to the main screen a player has during a run: play, then back, which opens it afresh.
    void Reopen() {
        Press(*View().m_Btn_Play);
        Press(*View().m_Btn_Back);
    }
};

} // namespace testing_support
