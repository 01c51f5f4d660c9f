#pragma once
// The skin-unlocked screen: announces a skin the player has just gained, bought or earned by finished runs,
// with its large icon. Its one button puts that skin on the crusher; until then the skin is owned but not
// worn.

#include "engine/core/Object.h"
#include "game/config/Skin.h"
#include "game/ui/AbstractUI.h"

namespace engine {
class Image;
} // namespace engine

namespace game {

class SkinBuyView : public AbstractUI {
public:
    // Bound controls, in binding order.
    engine::Handle<engine::Image> m_Img_Icon;
    engine::Handle<engine::Button> m_Btn_Select;

    void GetBindComponents(engine::GameObject& go) override;
    // OpenView takes the skin's id as an int (any other payload throws std::bad_any_cast) and shows that
    // skin; opened again while shown, it simply shows the newer one.
    void Notif(UIinfo info, std::any data) override;
    // m_Btn_Select closes the screen and puts the announced skin on.
    void OnBtnClick(engine::Button* button) override;

    // The skin announced last.
    const SkinData& Data() const { return _data; }

private:
    SkinData _data;
};

} // namespace game
