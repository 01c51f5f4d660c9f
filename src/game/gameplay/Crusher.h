#pragma once
// The crushing zone: its first touch cuts a still cube of the picture (a physical body from then on,
// counted for the progress, heard and felt), and it whirls the cut cubes near its centre every frame.

#include "engine/core/Behaviour.h"
#include "game/gameplay/CubeRule.h"

namespace game {

class Crusher : public engine::Behaviour {
public:
    // Cubes inside the zone, in order of entry; one entering twice without leaving is listed twice. Entries
    // of cubes gone back to the pool are dropped before each frame's whirl.
    CubeList onBelt;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;

private:
    // Gives a still cube its rigid body; false when the body could not be added.
    bool Cut(engine::GameObject& cube);
    void Tap();
};

} // namespace game
