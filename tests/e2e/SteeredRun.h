#pragma once
// Runs of a fixed time on the main screen, steered as the built-in player steers: towards the nearest cube
// still standing, at full deflection. The same steering on the same picture makes runs comparable.

#include "GameViewFixture.h"

#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "game/gameplay/CrusherBody.h"

#include <limits>

namespace testing_support {

class SteeredRunFixture : public GameViewFixture {
protected:
    void Steer() {
        game::GameManager& gm = Game();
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
        gm.JoyStick->SetInput(to.Length() > 0.01f ? to.Normalized() : engine::Vec2{0, 0});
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
