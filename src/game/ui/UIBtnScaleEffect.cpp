/*
 * Animates a button's press by tweening its node's scale, and fades it through the alpha of a
 * CanvasGroup. Start records the resting scale and fetches the button and group that the other
 * methods depend on. Press and release each kill the running tween before starting their own, and
 * both are ignored while the button is not interactable.
 */
#include "game/ui/UIBtnScaleEffect.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace {
constexpr float DisabledAlpha = 0.6f;
}

engine::RectTransform* UIBtnScaleEffect::RectTransform() {
    if (!_rectTransform) {
        _rectTransform = GetGameObject().GetRectTransform();
    }
    return _rectTransform.Get();
}

void UIBtnScaleEffect::Read(engine::FieldReader& reader) {
    reader.Read("downScale", _downScale);
    reader.Read("downDuration", _downDuration);
    reader.Read("upDuration", _upDuration);
}

void UIBtnScaleEffect::Start() {
    // Only x is kept and later applied to all three axes, so the resting scale is taken to be
    // uniform.
    _beginScale = GetTransform().LocalScale().x;
    _button = GetComponent<engine::Button>();
    _canvasGroup = GetGameObject().AddComponent<engine::CanvasGroup>();
}

bool UIBtnScaleEffect::CanPress() const {
    return _button && _button->Interactable;
}

void UIBtnScaleEffect::Update() {
    if (_canvasGroup && _button) {
        // Written on every update, so a change of Interactable shows without an event and any
        // other alpha set on this group is overwritten.
        _canvasGroup->Alpha = _button->Interactable ? 1 : DisabledAlpha;
    }
}

void UIBtnScaleEffect::OnPointerDown(const engine::PointerEventData&) {
    if (!CanPress()) {
        return;
    }
    engine::Transform& node = GetTransform();
    engine::TweenManager& tweens = GetGameObject().GetWorld().Tweens();
    // Every press starts from the resting size, whatever a previous press or release left behind.
    tweens.Kill(node);
    node.SetLocalScale(engine::Vec3::One() * _beginScale);
    // With the default fields, a resting scale of 2 shrinks to 1.7 in 0.4 seconds.
    tweens.ScaleTo(node, engine::Vec3::One() * (_downScale * _beginScale), {_beginScale * _downDuration});
}

void UIBtnScaleEffect::OnPointerUp(const engine::PointerEventData&) {
    if (!CanPress()) {
        return;
    }
    engine::Transform& node = GetTransform();
    engine::TweenManager& tweens = GetGameObject().GetWorld().Tweens();
    // Stops the press where it is, so the duration below is measured from the size actually
    // reached.
    tweens.Kill(node);
    // The less the button had shrunk, the sooner it is back.
    float duration = (_beginScale - node.LocalScale().x) * _upDuration;
    // With the defaults, a full press from 1 to 0.85 recovers in 0.15 * 0.15 = 0.0225 seconds.
    tweens.ScaleTo(node, engine::Vec3::One() * _beginScale, {duration});
}

} // namespace game
