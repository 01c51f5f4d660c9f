#pragma once
// The main screen. It is never closed: the other screens open over it, and it is opened again whenever the
// player comes back. In its three menu states the player buys level upgrades, buys in-game upgrades or picks
// skins; in the play state a run is under way, and its per-frame update is where the run ends, when the fuel
// is spent or enough of the picture is cut.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/Types.h"
#include "game/ui/AbstractUI.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class ObjectTemplate;
class Text;
} // namespace engine

namespace game {

class GameView : public AbstractUI {
public:
    enum class Status : int32_t { LevelUpgrade = 0, GameUpgrade = 1, Skin = 2, Play = 3 };

    // The bound controls, in the order of the template's list (positions 0 to 55). Public so that a player
    // stand-in can find what to press; only the view changes them.
    engine::Handle<engine::Button> m_Btn_Setting;
    engine::Handle<engine::Text> m_Txt_Money;
    engine::Handle<engine::Button> m_Btn_Back;
    engine::Handle<engine::RectTransform> m_Trans_ProgressBg;
    engine::Handle<engine::Image> m_SLImg_Progress;
    engine::Handle<engine::Text> m_Txt_Level;
    engine::Handle<engine::RectTransform> m_Trans_FuelBg;
    engine::Handle<engine::RectTransform> m_Trans_Fuel;
    engine::Handle<engine::RectTransform> m_Trans_FuelTip;
    engine::Handle<engine::Button> m_Btn_Upgrades;
    engine::Handle<engine::Button> m_Btn_Skins;
    engine::Handle<engine::Button> m_Btn_Play;
    engine::Handle<engine::RectTransform> m_Trans_LevelUpgrade;
    engine::Handle<engine::Button> m_Btn_Length;
    engine::Handle<engine::Text> m_Txt_Length;
    engine::Handle<engine::RectTransform> m_Trans_BlockLength;
    engine::Handle<engine::RectTransform> m_Trans_AdLength;
    engine::Handle<engine::Text> m_Txt_AdLength;
    engine::Handle<engine::Button> m_Btn_Oil;
    engine::Handle<engine::Text> m_Txt_Oil;
    engine::Handle<engine::RectTransform> m_Trans_BlockOil;
    engine::Handle<engine::RectTransform> m_Trans_AdOil;
    engine::Handle<engine::Text> m_Txt_AdOil;
    engine::Handle<engine::Button> m_Btn_Power;
    engine::Handle<engine::Text> m_Txt_Power;
    engine::Handle<engine::RectTransform> m_Trans_BlockPower;
    engine::Handle<engine::RectTransform> m_Trans_AdPower;
    engine::Handle<engine::Text> m_Txt_AdPower;
    engine::Handle<engine::Button> m_Btn_Size;
    engine::Handle<engine::Text> m_Txt_Size;
    engine::Handle<engine::RectTransform> m_Trans_BlockSize;
    engine::Handle<engine::RectTransform> m_Trans_AdSize;
    engine::Handle<engine::Text> m_Txt_AdSize;
    engine::Handle<engine::RectTransform> m_Trans_GameUpgrade;
    engine::Handle<engine::Button> m_Btn_Treadmill;
    engine::Handle<engine::Text> m_Txt_Treadmill;
    engine::Handle<engine::RectTransform> m_Trans_BlockTreadmill;
    engine::Handle<engine::RectTransform> m_Trans_AdTreadmill;
    engine::Handle<engine::Text> m_Txt_AdTreadmill;
    engine::Handle<engine::Button> m_Btn_Fuil;
    engine::Handle<engine::Text> m_Txt_Fuil;
    engine::Handle<engine::RectTransform> m_Trans_BlockFuil;
    engine::Handle<engine::RectTransform> m_Trans_AdFuil;
    engine::Handle<engine::Text> m_Txt_AdFuil;
    engine::Handle<engine::Button> m_Btn_Multiplier;
    engine::Handle<engine::Text> m_Txt_Multiplier;
    engine::Handle<engine::RectTransform> m_Trans_BlockMultiplier;
    engine::Handle<engine::RectTransform> m_Trans_AdMultiplier;
    engine::Handle<engine::Text> m_Txt_AdMultiplier;
    engine::Handle<engine::Button> m_Btn_GameUpgradeClose;
    engine::Handle<engine::RectTransform> m_Trans_Skin;
    engine::Handle<engine::RectTransform> m_Trans_SkinPoint;
    engine::Handle<engine::Button> m_Btn_SkinClose;
    engine::Handle<engine::Text> m_Txt_GoldCreate;
    engine::Handle<engine::Button> m_Btn_AdGoldMore;
    engine::Handle<engine::Text> m_Txt_AdGoldMore;

    // The template the skin entries are made from, set in the view's layout.
    std::shared_ptr<engine::ObjectTemplate> GameSkinItem;
    // World offset from the gold creation point at which the bonus-gold offer floats.
    engine::Vec3 PosGap{0, 0, 0};
    // Skins bought with a video since the screen was last opened; the skin entries read and raise it.
    int SkinAdTime = 0;

    void GetBindComponents(engine::GameObject& go) override;
    // OpenView enters LevelUpgrade afresh (and, the very first time, goes straight into a run); RefreshToken
    // redraws the gold; RefreshBtn enters the current state again. The data is never read.
    void Notif(UIinfo info, std::any data) override;
    void OnBtnClick(engine::Button* button) override;
    // Buys the next level of an upgrade: with a rewarded video when `ad`, which spends the whole balance and
    // covers the rest, with gold otherwise. Nothing happens at the maximum.
    void SkillUpgrade(UpgradeType upgradeType, bool ad);

    // The state last entered.
    Status CurrentStatus() const { return _lastStatus; }
    // The upgrade a gold purchase was last tried for; only its row may offer a video.
    UpgradeType LastUpgrade() const { return _lastUpgrade; }

    // Draws the gauge, the progress bar and the floating controls, and ends the run when it is over.
    void Update() override;
    void Read(engine::FieldReader& reader) override;

private:
    // The five controls of one upgrade row and what a press on it logs (empty: nothing).
    struct UpgradeRow {
        UpgradeType Type;
        engine::Handle<engine::Button>& Buy;
        engine::Handle<engine::Text>& Money;
        engine::Handle<engine::RectTransform>& Block;
        engine::Handle<engine::RectTransform>& Ad;
        engine::Handle<engine::Text>& AdMoney;
        const char* Event;
    };
    // The seven rows in refresh order: the level upgrades, then the in-game ones.
    std::array<UpgradeRow, 7> Rows();

    void Open();
    void ChangeUIStatus(Status status);
    void ShowControls(Status status);
    void ChangeBtnShow(UpgradeType upgradeType, engine::RectTransform& block, engine::RectTransform& ad,
                       engine::Text& adMoney, engine::Text& money);
    void RefreshSkins();
    static void PlaceSkinEntry(engine::RectTransform& entry, int index);
    void PlaceFuelTank();
    void TweenTabs(Status status);
    void ShowMultiplier();
    void RunStart();
    void UnlockSkinsByRuns();

    bool OnTabOrPanel(engine::Button* button);
    bool OnUpgradeRow(engine::Button* button);
    bool OnRunButton(engine::Button* button);
    void PressSkins();
    void WatchForBonusGold();
    // The video counter of the upgrade's group; null for a type in neither group.
    int* GroupAdTime(UpgradeType upgradeType);

    void DrawFuel(int capacity, int usable);
    void EndRunWhenOver(int usable);
    void PlaceFloatingControls();
    void PlaceAt(engine::RectTransform& control, engine::Vec3 world);

    // Not bound: the top of the gauge's track beyond the usable fuel, darkened, so a tank filled to what the
    // fuel upgrade allows reads as full.
    engine::Handle<engine::RectTransform> _fuelSpare;
    Status _lastStatus = Status::LevelUpgrade;
    UpgradeType _lastUpgrade = UpgradeType::None;
    int LevelAdTime = 0;
    int GameAdTime = 0;
    int upgradeTimer = 0;
    int skinTimer = 0;
};

} // namespace game
