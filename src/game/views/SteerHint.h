#pragma once
// The drag-to-steer hint of a new player's first run: a hand swinging left and right over a short line,
// shown while a run is under way until the player first steers, then never again. Whether it has been seen
// is kept in a small file of its own beside the save ("SteerHint"), so the save document stays as it is;
// a player with a finished run behind them has steered already and never sees it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class SteerHint : public engine::Behaviour {
public:
    // The name of the file that says the hint has been seen.
    static constexpr const char* SeenKey = "SteerHint";

    // Whether the hint is on screen now.
    bool Showing() const;

    void Start() override;
    void Update() override;

private:
    bool Seen() const;
    void MarkSeen();
    void Swing();

    // The part that shows (the hand and the line) and the hand that swings.
    engine::Handle<engine::Transform> _panel;
    engine::Handle<engine::RectTransform> _hand;
    bool _seen = false;
    float _swingTime = 0;
};

} // namespace game
