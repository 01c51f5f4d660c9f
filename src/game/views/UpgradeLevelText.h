#pragma once
// The level caption of an upgrade card ("LV 3"). It reads the record itself each frame, so the card is right
// whichever way the level changed; the main screen's bound list stays as the screen's rows define it.

#include "engine/core/Behaviour.h"
#include "game/core/Types.h"

namespace game {

class UpgradeLevelText : public engine::Behaviour {
public:
    // The card's upgrade, by its constant's name in templates ("Length").
    UpgradeType Upgrade = UpgradeType::None;

    void Update() override;
    void Read(engine::FieldReader& reader) override;
};

} // namespace game
