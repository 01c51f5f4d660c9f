#pragma once
// Runs of a fixed time on the main screen, steered as the built-in player steers: towards the nearest cube
// still standing, at full deflection. The same steering on the same picture makes runs comparable.

#include "GameViewFixture.h"

#include "app/Autoplayer.h"

#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/gameplay/CrusherBody.h"

namespace testing_support {

class SteeredRunFixture : public GameViewFixture {
protected:
    void Steer() {
        game::GameManager& gm = Game();
        gm.JoyStick->SetInput(app::SteerTowardsNearestCube(gm));
    }

    // One run of `frames` frames, abandoned with the back button; the share of the picture it cut.
    double TimedRun(int frames) {
        Press(*View().m_Btn_Play);
        for (int i = 0; i < frames; ++i) {
            Steer();
            RunFrames(1);
        }
        double share = Game().MissionProgress();
        Press(*View().m_Btn_Back);
        return share;
    }
};

} // namespace testing_support
