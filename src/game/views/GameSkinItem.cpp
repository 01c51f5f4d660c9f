/*
 * Draws one skin entry of the main screen and handles its press. Init copies a skin row and shows
 * one of three cases: owned, priced, or earned by finished runs. OnClick then puts an owned skin
 * on, or pays with a video or with gold; both payments end in GetSkin, which records the skin and
 * has the main screen refresh, and that runs Init again. The balance, the owned list and the worn
 * skin live in the shared record, while the video count lives in GameView.
 */
#include "game/views/GameSkinItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AdManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIManager.h"
#include "game/views/GameView.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// The main screen among the loaded views; the entries live inside it, so it is there whenever they are.
GameView* MainScreen() {
    if (!UIManager::_allUI) {
        return nullptr;
    }
    for (const engine::Handle<AbstractUI>& view : *UIManager::_allUI) {
        if (view && view->UIName == UIName::GameView) {
            // The cast yields null if the view under that name is of another type, and callers
            // treat null as having no main screen.
            return dynamic_cast<GameView*>(view.Get());
        }
    }
    return nullptr;
}

bool Owned(int id) {
    const std::vector<int>& owned = DataManager::I().DataCenter.AllSkin;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

void Show(engine::RectTransform& node, bool shown) {
    node.GetGameObject().SetActive(shown);
}

} // namespace

void GameSkinItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener keeps a handle instead of a bare this, so a press that arrives after the
        // entry is gone does nothing.
        button->OnClick.AddListener([self = engine::Handle<GameSkinItem>(this)] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

void GameSkinItem::GetBindComponents(engine::GameObject& go) {
    auto* tool = go.GetComponent<ComponentAutoBindTool>();
    m_Img_Icon = tool->GetBindComponent<engine::Image>(0);
    m_Txt_Money = tool->GetBindComponent<engine::Text>(1);
    m_Trans_Ad = tool->GetBindComponent<engine::RectTransform>(2);
    m_Txt_Ad = tool->GetBindComponent<engine::Text>(3);
}

void GameSkinItem::Init(const SkinData& skinData) {
    // Init runs again on each state change of the main screen, so the lookups are done only the
    // first time.
    if (!_init) {
        GetBindComponents(GetGameObject());
        _inUse = GetTransform().Find("InUse");
        _block = GetTransform().Find("Block");
        _init = true;
    }
    _skindata = skinData;
    auto* button = GetComponent<engine::Button>();
    // Reset first, because only the finished-runs case below turns the button off; an entry that
    // has since been earned must become pressable again.
    button->Interactable = true;
    const BagDataCenter& record = DataManager::I().DataCenter;
    if (_block) {
        _block->GetGameObject().SetActive(false);
    }
    if (Owned(skinData.Id)) {
        m_Txt_Money->Content = "UNLOCKED";
        Show(*m_Trans_Ad, false);
    } else if (skinData.Gold != 0) {
        float price = static_cast<float>(skinData.Gold);
        m_Txt_Money->Content = DataManager::GetShowMoney(price);
        GameView* view = MainScreen();
        // With a price of 500 and a balance of 320 the video is offered for the missing 180, as
        // long as fewer than two skin videos have been used since the screen was opened. Without a
        // main screen there is no offer.
        bool offer = view && view->SkinAdTime < 2 && record.Gold() < price;
        Show(*m_Trans_Ad, offer);
        if (offer) {
            m_Txt_Ad->Content = DataManager::GetShowMoney(price - record.Gold());
        }
        if (_block) {
            _block->GetGameObject().SetActive(record.Gold() < price);
        }
    } else {
        m_Txt_Money->Content =
            "Complete " + std::to_string(record.GameTime) + "/" + std::to_string(skinData.Level) + " games!";
        Show(*m_Trans_Ad, false);
        // Such a skin cannot be bought; GameView::UnlockSkinsByRuns adds it once enough runs are
        // finished.
        button->Interactable = false;
    }
    m_Img_Icon->Sprite = engine::Sprite::FromTexture(ResManager::I().LoadSkinIcon(skinData));
    m_Img_Icon->SetNativeSize();
}

void GameSkinItem::Update() {
    if (_inUse) {
        // Before the first Init the row holds no skin, so _init is tested before its id is
        // compared.
        bool worn = _init && DataManager::I().DataCenter.NowSkin == _skindata.Id && Owned(_skindata.Id);
        if (_inUse->GetGameObject().ActiveSelf() != worn) {
            _inUse->GetGameObject().SetActive(worn);
        }
    }
}

bool GameSkinItem::OffersVideo() const {
    return m_Trans_Ad && m_Trans_Ad->GetGameObject().ActiveSelf();
}

void GameSkinItem::OnClick() {
    BagDataCenter& record = DataManager::I().DataCenter;
    if (Owned(_skindata.Id)) {
        DataManager::I().ChangeSkin(_skindata.Id);
        return;
    }
    if (OffersVideo()) {
        // If the entry is gone when the reward arrives, neither the balance nor the video count is
        // touched.
        AdManager::I().ShowVideo([self = engine::Handle<GameSkinItem>(this)] {
            if (!self) {
                return;
            }
            if (GameView* view = MainScreen()) {
                ++view->SkinAdTime;
            }
            BagDataCenter& data = DataManager::I().DataCenter;
            // The video covers only the shortfall, so the whole balance goes as the player's
            // share: 320 of a price of 500.
            data.ChangeGold(-data.Gold());
            self->GetSkin();
        });
        return;
    }
    // A skin without a price stops here, and GetSkin runs only when ChangeGold reports that the
    // price was taken.
    if (_skindata.Gold != 0 && record.ChangeGold(-static_cast<float>(_skindata.Gold))) {
        GetSkin();
    }
}

void GameSkinItem::GetSkin() {
    BagDataCenter& record = DataManager::I().DataCenter;
    int id = _skindata.Id;
    // Recorded before the refresh below, so that Init already finds the skin owned and shows it as
    // unlocked.
    record.AllSkin.push_back(id);
    record.SaveData();
    // Entering the state again initialises this entry anew, so nothing of it is used after this line.
    UIManager::Notif(UIName::GameView, UIinfo::RefreshBtn);
    UIManager::Notif(UIName::SkinBuyView, UIinfo::OpenView, std::int32_t{id});
}

} // namespace game
