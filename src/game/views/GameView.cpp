/*
 * Runs the main screen as a small state machine. Each change of state, and each RefreshBtn, goes
 * through ChangeUIStatus, which resets the game and redraws panels, upgrade rows, skin entries,
 * fuel tank and tabs from the shared record. Presses pass through three handlers in turn until one
 * takes them, and purchases go by gold or by a rewarded video whose callback pays later. Update
 * works apart from the states: each frame it compares the fuel used and the mission progress with
 * their limits and opens the matching finish screen. Open clears the video counters before
 * anything is drawn from them.
 */
#include "game/views/GameView.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/config/ConfigManager.h"
#include "game/config/RequiredRows.h"
#include "game/core/NumberText.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GoldTrigger.h"
#include "game/platform/AdManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIManager.h"
#include "game/views/GameSettings.h"
#include "game/views/GameSkinItem.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// Where the rows start in the bound-component list, and how many controls each row has.
constexpr int LevelRowsAt = 13;
// The four level rows fill positions 13 to 32 and the in-game panel itself sits at 33, so the
// second block starts at 34.
constexpr int GameRowsAt = 34;
constexpr int RowControls = 5;
// The first four entries of Rows must stay the level upgrades, since GetBindComponents splits the
// two blocks at this index.
constexpr int LevelRowCount = 4;

constexpr engine::Vec2 TabSize{161, 91};
constexpr engine::Vec2 ChosenTabSize{181, 91};
constexpr float TabSeconds = 0.1f;
// The multiplier label floats just above the point where gold appears.
constexpr engine::Vec3 GoldLabelLift{0, 0.3f, 0};
// The bonus-gold offer is for players who keep running dry on a mission.
constexpr int OfferAfterFinishes = 15;
constexpr float OfferAboveReward = 10;
// Applies separately to the level upgrades and the in-game ones; both counts start again when the
// screen is opened.
constexpr int VideosPerGroup = 2;

constexpr int SkinColumns = 4;
constexpr float SkinGap = 10;

void Show(const engine::Component& control, bool shown) {
    control.GetGameObject().SetActive(shown);
}

engine::RectTransform& RectOf(const engine::Component& control) {
    return *control.GetGameObject().GetRectTransform();
}

void LogEvent(const std::string& name) {
    AdManager::I().LogEvent(name, std::nullopt, StageType::FireBaseAndUM);
}

// "lv_3_start", "lv_3_back".
std::string MissionEvent(const char* what) {
    return "lv_" + std::to_string(DataManager::I().DataCenter.Mission) + "_" + what;
}

float Parm(UpgradeType type) {
    return RequiredUpgradeRow(type).Parm;
}

bool Owned(int id) {
    const std::vector<int>& owned = DataManager::I().DataCenter.AllSkin;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

} // namespace

// Gathers the separate members into one table so that binding, redrawing and presses share a loop.
// The entries hold references to the view's own handles, so assigning through a row changes the
// member itself. The order matters to GetBindComponents, which derives the list positions from it.
std::array<GameView::UpgradeRow, 7> GameView::Rows() {
    return {{
        {UpgradeType::Length, m_Btn_Length, m_Txt_Length, m_Trans_BlockLength, m_Trans_AdLength,
         m_Txt_AdLength, "length"},
        {UpgradeType::Oil, m_Btn_Oil, m_Txt_Oil, m_Trans_BlockOil, m_Trans_AdOil, m_Txt_AdOil, "fuel"},
        {UpgradeType::Power, m_Btn_Power, m_Txt_Power, m_Trans_BlockPower, m_Trans_AdPower, m_Txt_AdPower,
         "power"},
        {UpgradeType::Size, m_Btn_Size, m_Txt_Size, m_Trans_BlockSize, m_Trans_AdSize, m_Txt_AdSize, "size"},
        {UpgradeType::Treadmill, m_Btn_Treadmill, m_Txt_Treadmill, m_Trans_BlockTreadmill,
         m_Trans_AdTreadmill, m_Txt_AdTreadmill, ""},
        {UpgradeType::Fuil, m_Btn_Fuil, m_Txt_Fuil, m_Trans_BlockFuil, m_Trans_AdFuil, m_Txt_AdFuil, ""},
        {UpgradeType::Multiplier, m_Btn_Multiplier, m_Txt_Multiplier, m_Trans_BlockMultiplier,
         m_Trans_AdMultiplier, m_Txt_AdMultiplier, ""},
    }};
}

void GameView::GetBindComponents(engine::GameObject& go) {
    auto* tool = go.GetComponent<ComponentAutoBindTool>();
    m_Btn_Setting = tool->GetBindComponent<engine::Button>(0);
    m_Txt_Money = tool->GetBindComponent<engine::Text>(1);
    m_Btn_Back = tool->GetBindComponent<engine::Button>(2);
    m_Trans_ProgressBg = tool->GetBindComponent<engine::RectTransform>(3);
    m_SLImg_Progress = tool->GetBindComponent<engine::Image>(4);
    m_Txt_Level = tool->GetBindComponent<engine::Text>(5);
    m_Trans_FuelBg = tool->GetBindComponent<engine::RectTransform>(6);
    m_Trans_Fuel = tool->GetBindComponent<engine::RectTransform>(7);
    m_Trans_FuelTip = tool->GetBindComponent<engine::RectTransform>(8);
    m_Btn_Upgrades = tool->GetBindComponent<engine::Button>(9);
    m_Btn_Skins = tool->GetBindComponent<engine::Button>(10);
    m_Btn_Play = tool->GetBindComponent<engine::Button>(11);
    m_Trans_LevelUpgrade = tool->GetBindComponent<engine::RectTransform>(12);
    std::array<UpgradeRow, 7> rows = Rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Row 2 starts at 13 + 5 * 2 = 23; row 5, the second in-game one, starts at 34 + 5 * (5 -
        // 4) = 39. The five controls follow in the order button, price, cover, video offer,
        // missing amount.
        int at = i < LevelRowCount ? LevelRowsAt + RowControls * i
                                   : GameRowsAt + RowControls * (i - LevelRowCount);
        UpgradeRow& row = rows[static_cast<size_t>(i)];
        row.Buy = tool->GetBindComponent<engine::Button>(at);
        row.Money = tool->GetBindComponent<engine::Text>(at + 1);
        row.Block = tool->GetBindComponent<engine::RectTransform>(at + 2);
        row.Ad = tool->GetBindComponent<engine::RectTransform>(at + 3);
        row.AdMoney = tool->GetBindComponent<engine::Text>(at + 4);
    }
    m_Trans_GameUpgrade = tool->GetBindComponent<engine::RectTransform>(33);
    m_Btn_GameUpgradeClose = tool->GetBindComponent<engine::Button>(49);
    m_Trans_Skin = tool->GetBindComponent<engine::RectTransform>(50);
    m_Trans_SkinPoint = tool->GetBindComponent<engine::RectTransform>(51);
    m_Btn_SkinClose = tool->GetBindComponent<engine::Button>(52);
    m_Txt_GoldCreate = tool->GetBindComponent<engine::Text>(53);
    m_Btn_AdGoldMore = tool->GetBindComponent<engine::Button>(54);
    m_Txt_AdGoldMore = tool->GetBindComponent<engine::Text>(55);
}

void GameView::Read(engine::FieldReader& reader) {
    GameSkinItem = reader.Asset<engine::ObjectTemplate>("GameSkinItem");
    reader.Read("PosGap", PosGap);
}

void GameView::Notif(UIinfo info, std::any) {
    switch (info) {
    case UIinfo::OpenView:
        Open();
        break;
    case UIinfo::RefreshToken:
        m_Txt_Money->Content = DataManager::GetShowMoney(DataManager::I().DataCenter.Gold());
        break;
    case UIinfo::RefreshBtn:
        // A refresh is a full entry into the same state, including the ResetGame call, and not
        // just a redraw of the buttons.
        ChangeUIStatus(_lastStatus);
        break;
    case UIinfo::CloseView:
        break;
    }
}

void GameView::Open() {
    // Cleared before ChangeUIStatus, because the upgrade rows and skin entries read these counters
    // to decide whether to offer a video. Cleared afterwards, used-up offers would stay hidden
    // until the next refresh.
    LevelAdTime = 0;
    GameAdTime = 0;
    SkinAdTime = 0;
    ChangeUIStatus(Status::LevelUpgrade);
    BagDataCenter& record = DataManager::I().DataCenter;
    m_Txt_Money->Content = DataManager::GetShowMoney(record.Gold());
    m_Txt_Level->Content = "LEVEL" + std::to_string(record.Mission);
    if (record.FirstTime) {
        // The very first opening goes straight into a run; no button was pressed, so no click sound.
        record.FirstTime = false;
        // Saved before the run starts, so the automatic start is already used up if the game is
        // closed during that run.
        record.SaveData();
        RunStart();
    }
    UnlockSkinsByRuns();
}

void GameView::UnlockSkinsByRuns() {
    ConfigManager& config = ConfigManager::I();
    BagDataCenter& record = DataManager::I().DataCenter;
    for (int i = 0; i < config.SkinCount(); ++i) {
        const SkinData& skin = config.GetSkinByIndex(i);
        // A Level below 1 marks a skin that finished runs do not give. With GameTime at 5, a skin
        // of Level 3 is granted now and one of Level 7 waits. The ownership test keeps a skin from
        // being added again at each opening.
        if (skin.Level < 1 || skin.Level > record.GameTime || Owned(skin.Id)) {
            continue;
        }
        record.AllSkin.push_back(skin.Id);
        record.SaveData();
        // Sent after the skin is recorded, so the entry is redrawn as owned before the skin's own
        // screen opens.
        UIManager::Notif(UIName::GameView, UIinfo::RefreshBtn);
        UIManager::Notif(UIName::SkinBuyView, UIinfo::OpenView, std::int32_t{skin.Id});
    }
}

void GameView::ChangeUIStatus(Status status) {
    GameManager::I().ResetGame();
    // Stored before the redraw, since RefreshBtn enters whatever state is stored here and Update
    // reads it for the bonus offer.
    _lastStatus = status;
    ShowControls(status);
    for (const UpgradeRow& row : Rows()) {
        ChangeBtnShow(row.Type, *row.Block, *row.Ad, *row.AdMoney, *row.Money);
    }
    RefreshSkins();
    PlaceFuelTank();
    TweenTabs(status);
    ShowMultiplier();
}

void GameView::ShowControls(Status status) {
    bool play = status == Status::Play;
    Show(*m_Trans_LevelUpgrade, status == Status::LevelUpgrade);
    Show(*m_Trans_GameUpgrade, status == Status::GameUpgrade);
    Show(*m_Btn_GameUpgradeClose, status == Status::GameUpgrade);
    Show(*m_Trans_Skin, status == Status::Skin);
    Show(*m_Btn_SkinClose, status == Status::Skin);
    // The tabs wait for the first finished run, so a new player meets only the level upgrades.
    bool tabs = !play && DataManager::I().DataCenter.GameTime > 0;
    Show(*m_Btn_Skins, tabs);
    Show(*m_Btn_Upgrades, tabs);
    Show(*m_Btn_Play, !play);
    Show(*m_Trans_ProgressBg, play);
    Show(*m_Btn_Back, play);
}

// Returns a pointer so that the same lookup serves ChangeBtnShow, which reads the count, and the
// video callback, which raises it.
int* GameView::GroupAdTime(UpgradeType upgradeType) {
    switch (upgradeType) {
    case UpgradeType::Length:
    case UpgradeType::Oil:
    case UpgradeType::Power:
    case UpgradeType::Size:
        return &LevelAdTime;
    case UpgradeType::Treadmill:
    case UpgradeType::Fuil:
    case UpgradeType::Multiplier:
        return &GameAdTime;
    case UpgradeType::None:
        break;
    }
    return nullptr;
}

void GameView::ChangeBtnShow(UpgradeType upgradeType, engine::RectTransform& block, engine::RectTransform& ad,
                             engine::Text& adMoney, engine::Text& money) {
    DataManager& data = DataManager::I();
    float price = RequiredUpgradeRow(upgradeType).Gold;
    float balance = data.DataCenter.Gold();
    // A finished upgrade is settled before the price is compared, otherwise a large balance would
    // uncover the row and show a price.
    if (data.CheckMaxUpgrade(upgradeType)) {
        Show(block, true);
        Show(ad, false);
        money.Content = "MAX";
        return;
    }
    if (price <= balance) {
        Show(block, false);
        Show(ad, false);
    } else {
        Show(block, true);
        int* counter = GroupAdTime(upgradeType);
        // Only the row last tried with gold can offer a video, and only while its group has used
        // fewer than two. For a price of 500 and a balance of 320, that row shows 180 as the part
        // the video covers; other rows that are too dear just stay covered.
        bool offer = _lastUpgrade == upgradeType && (counter ? *counter : 0) < VideosPerGroup;
        Show(ad, offer);
        if (offer) {
            adMoney.Content = DataManager::GetShowMoney(price - balance);
        }
    }
    money.Content = DataManager::GetShowMoney(price);
}

void GameView::RefreshSkins() {
    ConfigManager& config = ConfigManager::I();
    engine::RectTransform& point = *m_Trans_SkinPoint;
    // The entries are made once, while the container is empty, and reused afterwards. Without a
    // template none are made and the loop below has nothing to fill.
    if (point.ChildCount() == 0 && GameSkinItem) {
        for (int i = 0; i < config.SkinCount(); ++i) {
            engine::GameObject* entry = GameSkinItem->Instantiate(&point);
            entry->GetTransform().SetLocalScale(engine::Vec3::One());
            PlaceSkinEntry(*entry->GetRectTransform(), i);
        }
    }
    int i = 0;
    // Children are matched to table rows by sibling order alone, so reordering them or adding
    // another child to the container would give entries the wrong skin.
    for (engine::Transform* child = point.FirstChild(); child && i < config.SkinCount();
         child = child->NextSibling(), ++i) {
        // The namespace is spelled out because inside this class the plain name means the template
        // member, not the entry's type.
        child->GetGameObject().GetComponent<game::GameSkinItem>()->Init(config.GetSkinByIndex(i));
    }
}

void GameView::PlaceSkinEntry(engine::RectTransform& entry, int index) {
    // A grid from the top left corner of the container, row by row, its pitch the entry template's own size.
    engine::Vec2 size = entry.SizeDelta;
    float column = static_cast<float>(index % SkinColumns), line = static_cast<float>(index / SkinColumns);
    entry.AnchorMin = entry.AnchorMax = {0, 1};
    // The pivot terms move the entry's corner, not its pivot, onto the grid. For a size of 100 by
    // 120 and a centred pivot, index 5 lands at x = 110 + 50 = 160 and y = -130 - 60 = -190; y is
    // negative because lines run down from the top anchor.
    entry.AnchoredPosition = {column * (size.x + SkinGap) + size.x * entry.Pivot.x,
                              -line * (size.y + SkinGap) - size.y * (1 - entry.Pivot.y)};
}

void GameView::PlaceFuelTank() {
    const GameTuning& tuning = ConfigManager::I().SOConfig();
    engine::Transform& tank = *GameManager::I().YouXiang;
    engine::Vec3 position = tank.Position();
    // Only the height changes: each unit of the Fuil value lifts the tank by YouXiangGapY from its
    // starting height.
    position.y = tuning.YouXiangBeginY + tuning.YouXiangGapY * Parm(UpgradeType::Fuil);
    tank.SetPosition(position);
}

void GameView::TweenTabs(Status status) {
    engine::TweenManager& tweens = engine::World::Current().Tweens();
    engine::RectTransform& upgrades = RectOf(*m_Btn_Upgrades);
    engine::RectTransform& skins = RectOf(*m_Btn_Skins);
    // Starts from the size the tab has now, so a change made while an earlier tween is running
    // does not make it jump.
    tweens.Size(upgrades, upgrades.SizeDelta, status == Status::GameUpgrade ? ChosenTabSize : TabSize,
                {TabSeconds});
    tweens.Size(skins, skins.SizeDelta, status == Status::Skin ? ChosenTabSize : TabSize, {TabSeconds});
}

void GameView::ShowMultiplier() {
    bool bought = DataManager::I().GetLevel(UpgradeType::Multiplier) != 0;
    m_Txt_GoldCreate->Content = bought ? "X" + GeneralFloatText(Parm(UpgradeType::Multiplier)) : "";
}

void GameView::RunStart() {
    AdManager::I().ShowInterstitial("play");
    LogEvent(MissionEvent("start"));
    // The state must be entered before BeginGame, because ChangeUIStatus calls ResetGame and would
    // otherwise reset the run just begun.
    ChangeUIStatus(Status::Play);
    GameManager::I().BeginGame();
}

void GameView::OnBtnClick(engine::Button* button) {
    if (!button) {
        return;
    }
    if (OnTabOrPanel(button) || OnUpgradeRow(button)) {
        return;
    }
    OnRunButton(button);
}

bool GameView::OnTabOrPanel(engine::Button* button) {
    AdManager& ads = AdManager::I();
    if (m_Btn_Upgrades == button) {
        ads.ShowInterstitial("time");
        ++upgradeTimer;
        skinTimer = 0;
        LogEvent("upgrades");
        ChangeUIStatus(Status::GameUpgrade);
    } else if (m_Btn_Skins == button) {
        ads.ShowInterstitial("time");
        LogEvent("skins");
        // Comes before the state change, so gold credited here is already in the balance when the
        // skin entries are drawn.
        PressSkins();
        ChangeUIStatus(Status::Skin);
    } else if (m_Btn_GameUpgradeClose == button || m_Btn_SkinClose == button) {
        ChangeUIStatus(Status::LevelUpgrade);
    } else if (m_Btn_Play == button) {
        RunStart();
    } else {
        return false;
    }
    return true;
}

// Five upgrades presses followed by three skins presses credit the gold on the third, and both
// counts return to zero. A skins press after only four upgrades presses clears the count. An
// upgrades press between the skins presses restarts the skins count but keeps its own, so three
// more skins presses are then enough.
void GameView::PressSkins() {
    if (upgradeTimer < GameSettings::GrantUpgradesPresses) {
        upgradeTimer = 0;
        return;
    }
    if (++skinTimer >= GameSettings::GrantSkinsPresses) {
        DataManager::I().DataCenter.ChangeGold(GameSettings::GrantGold);
        upgradeTimer = 0;
        skinTimer = 0;
    }
}

bool GameView::OnUpgradeRow(engine::Button* button) {
    for (const UpgradeRow& row : Rows()) {
        if (row.Buy != button) {
            continue;
        }
        // The row's own offer decides how it is paid: a press on a row showing the video buys with the video.
        bool v = row.Ad->GetGameObject().ActiveSelf();
        // Tests the first character, so a row with an empty event name logs nothing.
        if (*row.Event) {
            LogEvent(row.Event);
        }
        SkillUpgrade(row.Type, v);
        return true;
    }
    return false;
}

bool GameView::OnRunButton(engine::Button* button) {
    AdManager& ads = AdManager::I();
    if (m_Btn_Back == button) {
        ads.ShowInterstitial("back");
        LogEvent(MissionEvent("back"));
        // Going back reopens this same screen, which enters LevelUpgrade and clears the video
        // counters. FinishView is skipped, and with it the counting and saving it does when it
        // opens.
        UIManager::Notif(UIName::GameView, UIinfo::OpenView);
    } else if (m_Btn_AdGoldMore == button) {
        WatchForBonusGold();
    } else if (m_Btn_Setting == button) {
        ads.ShowInterstitial("time");
        LogEvent("setup");
        UIManager::Notif(UIName::SettingView, UIinfo::OpenView);
    } else {
        return false;
    }
    return true;
}

void GameView::SkillUpgrade(UpgradeType upgradeType, bool ad) {
    DataManager& data = DataManager::I();
    if (data.CheckMaxUpgrade(upgradeType)) {
        return;
    }
    if (!ad) {
        // Set before the purchase and whether or not the gold suffices: a press the balance cannot
        // pay is what makes this row eligible for the video at the next redraw.
        _lastUpgrade = upgradeType;
        data.UpgradeSkill(upgradeType, false);
        return;
    }
    // The reward may come after the rows and the state have changed; it still pays the type and the view of
    // the request.
    AdManager::I().ShowVideo([view = engine::Handle<GameView>(this), upgradeType] {
        if (view) {
            if (int* counter = view->GroupAdTime(upgradeType)) {
                ++*counter;
            }
        }
        BagDataCenter& record = DataManager::I().DataCenter;
        // The balance is emptied as the player's share of the price, whatever it has become by the
        // time the reward arrives; the upgrade is then made with the video flag set.
        record.ChangeGold(-record.Gold());
        DataManager::I().UpgradeSkill(upgradeType, true);
    });
}

void GameView::WatchForBonusGold() {
    // The amount is read when the reward arrives, so gold made while the video played counts too.
    AdManager::I().ShowVideo([] {
        BagDataCenter& record = DataManager::I().DataCenter;
        record.ChangeGold(GameManager::I().LevelReward() * ConfigManager::I().SOConfig().AdGoldMoreRadio);
        record.SaveData();
    });
}

void GameView::Update() {
    int capacity = static_cast<int>(Parm(UpgradeType::Fuil));
    int allowance = static_cast<int>(Parm(UpgradeType::Oil));
    // Fuel is limited by both upgrades: an allowance of 80 in a tank of 50 gives 50, and an
    // allowance of 30 in the same tank gives 30. Both values are cut to whole numbers first.
    int usable = std::min(allowance, capacity);
    GameManager& game = GameManager::I();
    // Ending a run sets UseOil back to 0, which would draw a full gauge behind the finish screen.
    // Skipping the drawing keeps the last, spent level visible until that screen closes.
    if (!UIManager::GetUIActive(UIName::FinishView)) {
        DrawFuel(capacity, usable);
    }
    EndRunWhenOver(usable);
    m_SLImg_Progress->FillAmount = game.MissionProgress();
    // Measured against the whole tank, not the usable part: with a capacity of 100, 60 usable and
    // 45 used, 0.15 is left. It is read after the end check, so a reset UseOil already counts.
    float left = (static_cast<float>(usable) - game.UseOil) / static_cast<float>(capacity);
    Show(*m_Trans_FuelTip, left < ConfigManager::I().SOConfig().FlurTipPercent);
    PlaceFloatingControls();
}

void GameView::DrawFuel(int capacity, int usable) {
    // One unit of fuel is one unit of height. A capacity of 100 with 60 usable and 25 used gives a
    // track of 100, a bar of 35 and a spare part of 40.
    m_Trans_FuelBg->SizeDelta.y = static_cast<float>(capacity);
    m_Trans_Fuel->SizeDelta.y = static_cast<float>(usable) - GameManager::I().UseOil;
    if (!_fuelSpare) {
        _fuelSpare = dynamic_cast<engine::RectTransform*>(m_Trans_FuelBg->Find("Spare"));
    }
    if (_fuelSpare) {
        _fuelSpare->SizeDelta.y = static_cast<float>(capacity - usable);
    }
}

void GameView::EndRunWhenOver(int usable) {
    GameManager& game = GameManager::I();
    bool levelFinishShown = UIManager::GetUIActive(UIName::LevelFinishView);
    if (game.UseOil > 0 && game.UseOil > static_cast<float>(usable)) {
        // Zeroed so that the next frame does not end the run again, and so that the refill offered
        // by FinishView can let the same run go on with full fuel.
        game.UseOil = 0;
        if (!levelFinishShown) {
            UIManager::Notif(UIName::FinishView, UIinfo::OpenView, game.LevelReward());
        }
    } else if (game.MissionProgress() > ConfigManager::I().SOConfig().MissionProgress) {
        game.UseOil = 0;
        // Clearing the fuel does not lower the progress, so this branch is taken again on later
        // frames; the test keeps the screen from being opened anew while it is showing.
        if (!levelFinishShown) {
            UIManager::Notif(UIName::LevelFinishView, UIinfo::OpenView);
        }
    }
}

void GameView::PlaceFloatingControls() {
    GameManager& game = GameManager::I();
    engine::Vec3 gold = game.GoldTrigger->CreateGoldPoint->Position();
    PlaceAt(RectOf(*m_Txt_GoldCreate), gold + GoldLabelLift);
    // The limits are strict: the offer needs a PlayTime of at least 16, a reward above 10 and a
    // run under way. PlayTime goes up each time FinishView opens.
    bool offer = game.PlayTime > OfferAfterFinishes && _lastStatus == Status::Play &&
                 game.LevelReward() > OfferAboveReward;
    Show(*m_Btn_AdGoldMore, offer);
    PlaceAt(RectOf(*m_Btn_AdGoldMore), gold + PosGap);
    // The same product that WatchForBonusGold credits, so a change to one must be made in both. A
    // reward of 40 and a factor of 2 would show 80.
    float amount = game.LevelReward() * ConfigManager::I().SOConfig().AdGoldMoreRadio;
    m_Txt_AdGoldMore->Content = "+" + GeneralFloatText(amount);
}

void GameView::PlaceAt(engine::RectTransform& control, engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the control simply keeps its last position.
    if (!camera) {
        return;
    }
    engine::Vec3 screen = camera->WorldToScreenPoint(world);
    GetGameObject().GetWorld().System<engine::UiSystem>().SetScreenPosition(control, {screen.x, screen.y});
}

} // namespace game
