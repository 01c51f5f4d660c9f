#pragma once
// Where cut cubes end: each cube that enters goes back to the pool and turns into gold pop-ups drawn by
// weight from the current mission's reward table.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

struct MissionData;

class GoldTrigger : public engine::Behaviour {
public:
    // Parent of new gold pop-ups.
    engine::Handle<engine::Transform> CreateGoldPoint;

    void OnTriggerEnter(engine::Collider& other) override;
    void Read(engine::FieldReader& reader) override;

    // The index of the gold value chosen for a draw `r` in [0, sum of weights).
    static size_t ChooseIndex(const std::vector<int>& weights, int r);
    // The number of pop-ups one cube gives: from rewardnum's first number up to but not including its second.
    static int PopUpCount(const MissionData& mission);

private:
    // Makes one pop-up; false when the pool has no template for the value, which ends the conversion.
    bool MakeGold(const MissionData& mission);
    void PulseGoldChangeItem();
};

} // namespace game
