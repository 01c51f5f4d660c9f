#pragma once
// The press feel every button of every view shares: it shrinks while pressed, springs back when released,
// and looks faded while it cannot be pressed. The view registry adds it to bound buttons that lack one.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
class CanvasGroup;
} // namespace engine

namespace game {

class UIBtnScaleEffect : public engine::Behaviour, public engine::IPointerHandler {
public:
    // The object's UI rectangle node, looked up once.
    engine::RectTransform* RectTransform();

    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    // A template may tune the three fields; the registry adds the effect with these defaults.
    void Read(engine::FieldReader& reader) override;

private:
    bool CanPress() const;

    // Pressed size as a fraction of the resting size.
    float _downScale = 0.85f;
    // Seconds of the press per unit of resting scale.
    float _downDuration = 0.2f;
    // Seconds of the release per unit of scale still to recover.
    float _upDuration = 0.15f;
    // The node's local x scale when the effect started.
    float _beginScale = 1;
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::CanvasGroup> _canvasGroup;
    engine::Handle<engine::RectTransform> _rectTransform;
};

} // namespace game
