/*
 * Carries the announced skin from the opening message to the press that puts it on. Notif stores
 * the skin's row in _data, and OnBtnClick later takes the id from there, so the press acts on the
 * skin opened last.
 */
#include "game/views/SkinBuyView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/config/ConfigManager.h"
#include "game/config/RequiredRows.h"
#include "game/data/DataManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIManager.h"

namespace game {

void SkinBuyView::GetBindComponents(engine::GameObject& go) {
    auto* bindings = go.GetComponent<ComponentAutoBindTool>();
    m_Img_Icon = bindings->GetBindComponent<engine::Image>(0);
    m_Btn_Select = bindings->GetBindComponent<engine::Button>(1);
}

void SkinBuyView::Notif(UIinfo info, std::any data) {
    if (info != UIinfo::OpenView) {
        return;
    }
    // Read before anything else, so a wrong payload throws with the sound unplayed and the
    // previous skin still in _data.
    int id = std::any_cast<int>(data);
    AudioManager::I().PlayEffect("Finish");
    _data = RequiredSkinRow(id);
    if (m_Img_Icon) {
        // The icon keeps the size the layout gives it, whatever the picture's own size.
        auto icon = ResManager::I().LoadSkinIconBig(_data);
        // With no picture the sprite is cleared, so an earlier skin's icon does not stay up.
        m_Img_Icon->Sprite = icon ? engine::Sprite::FromTexture(icon) : nullptr;
    }
}

void SkinBuyView::OnBtnClick(engine::Button* button) {
    if (m_Btn_Select == button) {
        UIManager::Notif(UIName, UIinfo::CloseView);
        DataManager::I().ChangeSkin(_data.Id);
    }
}

} // namespace game
