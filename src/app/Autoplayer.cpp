#include "app/Autoplayer.h"

#include "app/LoadedView.h"

#include "engine/core/World.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DataManager.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/views/FinishView.h"
#include "game/views/GameSkinItem.h"
#include "game/views/GameView.h"
#include "game/views/SettingView.h"
#include "game/views/SkinBuyView.h"

#include <limits>

namespace app {

namespace {

// Frames between two presses: long enough for a screen to change and its press effect to play.
constexpr int PressInterval = 8;
// Share of finish screens on which the player takes the video offer, when it takes some of them.
constexpr float TakeOfferChance = 0.3f;
// Frames the player waits for a video it asked for before it declines the offer instead.
constexpr int OfferPatience = 600;

bool Shown(game::UIName name) {
    return game::UIManager::GetUIActive(name);
}

bool Usable(engine::Button* button) {
    return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}

bool Hidden(const engine::Handle<engine::RectTransform>& node) {
    return !node || !node->GetGameObject().ActiveInHierarchy();
}

} // namespace

Autoplayer::Autoplayer(engine::World& world, uint32_t seed, Events events, OfferPolicy offers)
    : _world(world), _random(seed), _events(std::move(events)), _offers(offers) {}

bool Autoplayer::Press(engine::Button* button) {
    if (!Usable(button) || _cooldown > 0) {
        return false;
    }
    _world.System<engine::UiSystem>().Events().Click(*button->GetGameObject().GetRectTransform());
    _cooldown = PressInterval;
    return true;
}

void Autoplayer::Step() {
    if (game::UIManager::_allUI == std::nullopt) {
        return;
    }
    if (_cooldown > 0) {
        --_cooldown;
    }
    NoticeScreens();
    if (Shown(game::UIName::OnlineView) || Shown(game::UIName::LevelFinishView)) {
        return;
    }
    if (Shown(game::UIName::SkinBuyView)) {
        if (auto* view = LoadedView<game::SkinBuyView>(game::UIName::SkinBuyView)) {
            Press(view->m_Btn_Select.Get());
        }
        return;
    }
    if (Shown(game::UIName::SettingView)) {
        if (auto* view = LoadedView<game::SettingView>(game::UIName::SettingView)) {
            Press(view->m_Btn_Close.Get());
        }
        return;
    }
    if (Shown(game::UIName::FinishView)) {
        HandleFinish();
        return;
    }
    auto* main = LoadedView<game::GameView>(game::UIName::GameView);
    if (!main || !Shown(game::UIName::GameView)) {
        return;
    }
    if (main->CurrentStatus() == game::GameView::Status::Play) {
        Steer();
    } else {
        HandleMenu();
    }
}

void Autoplayer::NoticeScreens() {
    bool finish = Shown(game::UIName::FinishView);
    game::GameManager* gm = game::GameManager::Registered();
    game::DataManager* data = game::DataManager::Registered();
    if (finish && !_finishShown) {
        _offerDecided = false;
        _offerWait = 0;
    }
    if (finish && !_finishShown && gm && data) {
        ++_runs;
        ++_runsThisMission;
        if (_events.RunFinished) {
            _events.RunFinished(_runs, data->DataCenter.Mission, gm->CutCount(), gm->CubeCount(),
                                gm->LevelReward());
        }
    }
    _finishShown = finish;
    if (data) {
        const std::vector<int>& skins = data->DataCenter.AllSkin;
        // The skins the record starts with were not gained in this session.
        for (size_t i = _skinsSeen; _skinsSeen != 0 && _events.SkinGained && i < skins.size(); ++i) {
            _events.SkinGained(skins[i], data->DataCenter.Mission);
        }
        _skinsSeen = skins.size();
        int mission = data->DataCenter.Mission;
        if (_mission != 0 && mission > _mission) {
            // The completing run ends on the level-complete screen, not the finish screen: count it too.
            if (_events.MissionCompleted) {
                _events.MissionCompleted(_mission, _runsThisMission + 1);
            }
            _runsThisMission = 0;
            _visitedGameUpgrades = false;
            _visitedSkins = false;
        }
        _mission = mission;
    }
}

void Autoplayer::HandleFinish() {
    auto* view = LoadedView<game::FinishView>(game::UIName::FinishView);
    // The close button shows after a second; until then the player reads the screen.
    if (!view || !Usable(view->m_Btn_Close.Get()) || _cooldown > 0) {
        return;
    }
    // An offer taken waits for its video; one that never pays is declined after a while, as a player would.
    if (_offerWait > 0) {
        if (--_offerWait == 0) {
            Press(view->m_Btn_Close.Get());
        }
        return;
    }
    if (!_offerDecided) {
        _offerDecided = true;
        if (TakesOffer() && (Press(view->m_Btn_AdMore.Get()) || Press(view->m_Btn_FillTank.Get()))) {
            _offerWait = OfferPatience;
            return;
        }
    }
    Press(view->m_Btn_Close.Get());
}

OfferPolicy ParseOfferPolicy(const std::string& when) {
    return when == "never"    ? OfferPolicy::Never
           : when == "always" ? OfferPolicy::Always
                              : OfferPolicy::Sometimes;
}

bool Autoplayer::TakesOffer() {
    switch (_offers) {
    case OfferPolicy::Never:
        return false;
    case OfferPolicy::Always:
        return true;
    case OfferPolicy::Sometimes:
        break;
    }
    return _random.Chance(TakeOfferChance);
}

namespace {

// The skin entries whose price the balance covers `share` times over, as their price texts show it, the
// cheapest first.
std::vector<game::GameSkinItem*> AffordableSkins(game::GameView& v, float share = 1) {
    std::vector<game::GameSkinItem*> out;
    if (!v.m_Trans_SkinPoint) {
        return out;
    }
    const game::BagDataCenter& record = game::DataManager::I().DataCenter;
    for (game::GameSkinItem* item :
         v.m_Trans_SkinPoint->GetGameObject().GetComponentsInChildren<game::GameSkinItem>(true)) {
        const game::SkinData* skin = item->ShownSkin();
        bool owned =
            skin && std::find(record.AllSkin.begin(), record.AllSkin.end(), skin->Id) != record.AllSkin.end();
        if (skin && !owned && skin->Gold > 0 && static_cast<float>(skin->Gold) * share <= record.Gold() &&
            !item->OffersVideo()) {
            out.push_back(item);
        }
    }
    // The items come in their shop order; a stable sort keeps that order for skins of one price, so both
    // standard libraries (native and browser) pick the same one.
    std::stable_sort(out.begin(), out.end(), [](const game::GameSkinItem* a, const game::GameSkinItem* b) {
        return a->ShownSkin()->Gold < b->ShownSkin()->Gold;
    });
    return out;
}

} // namespace

bool Autoplayer::AffordableSkinShown(float share) {
    auto* v = LoadedView<game::GameView>(game::UIName::GameView);
    return v && !AffordableSkins(*v, share).empty();
}

bool Autoplayer::BuyAffordableSkin() {
    auto* v = LoadedView<game::GameView>(game::UIName::GameView);
    for (game::GameSkinItem* item : AffordableSkins(*v)) {
        if (Press(item->GetComponent<engine::Button>())) {
            return true;
        }
    }
    return false;
}

bool Autoplayer::BuyAffordableLevelUpgrade() {
    auto* v = LoadedView<game::GameView>(game::UIName::GameView);
    // Fuel and size first: they decide how much of the picture one run can cut.
    struct Row {
        engine::Button* buy;
        const engine::Handle<engine::RectTransform>& block;
    };
    const Row rows[] = {{v->m_Btn_Oil.Get(), v->m_Trans_BlockOil},
                        {v->m_Btn_Size.Get(), v->m_Trans_BlockSize},
                        {v->m_Btn_Power.Get(), v->m_Trans_BlockPower},
                        {v->m_Btn_Length.Get(), v->m_Trans_BlockLength}};
    for (const Row& row : rows) {
        if (Hidden(row.block) && Press(row.buy)) {
            return true;
        }
    }
    return false;
}

bool Autoplayer::BuyAffordableGameUpgrade() {
    auto* v = LoadedView<game::GameView>(game::UIName::GameView);
    struct Row {
        engine::Button* buy;
        const engine::Handle<engine::RectTransform>& block;
    };
    const Row rows[] = {{v->m_Btn_Fuil.Get(), v->m_Trans_BlockFuil},
                        {v->m_Btn_Treadmill.Get(), v->m_Trans_BlockTreadmill},
                        {v->m_Btn_Multiplier.Get(), v->m_Trans_BlockMultiplier}};
    for (const Row& row : rows) {
        if (Hidden(row.block) && Press(row.buy)) {
            return true;
        }
    }
    return false;
}

void Autoplayer::HandleMenu() {
    if (_cooldown > 0) {
        return;
    }
    auto* v = LoadedView<game::GameView>(game::UIName::GameView);
    switch (v->CurrentStatus()) {
    case game::GameView::Status::GameUpgrade:
        if (!BuyAffordableGameUpgrade()) {
            _visitedGameUpgrades = true;
            Press(v->m_Btn_GameUpgradeClose.Get());
        }
        return;
    case game::GameView::Status::Skin:
        // One purchase a visit: a press that buys nothing must not be tried again and again.
        if (_skinTried || !BuyAffordableSkin()) {
            Press(v->m_Btn_SkinClose.Get());
        }
        _skinTried = true;
        return;
    default:
        break;
    }
    // A skin that takes at most half the balance comes first, so the path is played early; any other skin
    // the balance covers once the upgrades have had their share.
    if (!_skinTried && AffordableSkinShown(2) && Press(v->m_Btn_Skins.Get())) {
        return;
    }
    if (BuyAffordableLevelUpgrade()) {
        return;
    }
    if (!_visitedGameUpgrades && Press(v->m_Btn_Upgrades.Get())) {
        return;
    }
    if (!_skinTried && AffordableSkinShown(1) && Press(v->m_Btn_Skins.Get())) {
        return;
    }
    // A look at the skins once a mission, as a player browsing the shop would.
    if (!_visitedSkins && Press(v->m_Btn_Skins.Get())) {
        _visitedSkins = true;
        return;
    }
    _visitedGameUpgrades = false;
    _skinTried = false;
    Press(v->m_Btn_Play.Get());
}

engine::Vec2 SteerTowardsNearestCube(game::GameManager& gm) {
    engine::Vec3 at = gm.Crusher()->DriveForce()->GetTransform().Position();
    float best = std::numeric_limits<float>::max();
    engine::Vec3 target = at;
    for (engine::Transform* t = gm.CreatePoint->FirstChild(); t; t = t->NextSibling()) {
        engine::GameObject& cube = t->GetGameObject();
        if (!cube.ActiveInHierarchy() || cube.GetComponent<engine::Rigidbody>()) {
            continue;
        }
        engine::Vec3 p = t->Position();
        float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
        if (d < best) {
            best = d;
            target = p;
        }
    }
    engine::Vec2 to{target.x - at.x, target.y - at.y};
    return to.Length() > 0.01f ? to.Normalized() : engine::Vec2{0, 0};
}

void Autoplayer::Steer() {
    game::GameManager* gm = game::GameManager::Registered();
    if (!gm || !gm->JoyStick || !gm->Crusher() || !gm->CreatePoint) {
        return;
    }
    gm->JoyStick->SetInput(SteerTowardsNearestCube(*gm));
}

} // namespace app
