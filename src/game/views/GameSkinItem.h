#pragma once
// One entry of the main screen's skin list: the skin's icon and how it can be had (owned, for its price, for
// a video that covers the missing gold, or after a number of finished runs). Pressing an owned entry puts
// the skin on; pressing another one buys it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/config/Skin.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class GameSkinItem : public engine::Behaviour {
public:
    // Takes the four controls from the entry's bound-component list, in its order.
    void GetBindComponents(engine::GameObject& go);
    // Shows one skin row; the panel calls it for entry i with row i on every state change of the main
    // screen.
    void Init(const SkinData& skinData);
    // The entry's button: puts an owned skin on, buys any other one with a video or with gold.
    void OnClick();

    // The row shown; null before the first Init.
    const SkinData* ShownSkin() const { return _init ? &_skindata : nullptr; }
    // Whether the video offer is showing, which is what a press would then pay with.
    bool OffersVideo() const;

    // Wires the root's button to OnClick: the entry's presses never reach the main screen's handler.
    void Awake() override;
    // Marks the entry of the skin on the crusher; a skin put on changes no state of the main screen, so the
    // mark follows the record itself.
    void Update() override;

private:
    // Records a newly gained skin, saves it and announces it; it is not put on until selected.
    void GetSkin();

    engine::Handle<engine::Image> m_Img_Icon;
    engine::Handle<engine::Text> m_Txt_Money;
    engine::Handle<engine::RectTransform> m_Trans_Ad;
    engine::Handle<engine::Text> m_Txt_Ad;
    // Not bound: the "IN USE" badge and the cover of a skin too dear for the balance, as on upgrade cards.
    engine::Handle<engine::Transform> _inUse;
    engine::Handle<engine::Transform> _block;
    SkinData _skindata;
    bool _init = false;
};

} // namespace game
