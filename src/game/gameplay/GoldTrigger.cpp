/*
 * Exchanges cubes that reach the trigger for gold pop-ups. A cube goes back to the pool first,
 * then the mission row decides how many pop-ups appear and, by weighted draw, the value of each
 * one. A pulse of the converter's item and a sound follow once the pop-ups are made.
 */
#include "game/gameplay/GoldTrigger.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/config/ConfigManager.h"
#include "game/config/RequiredRows.h"
#include "game/core/NumberText.h"
#include "game/data/DataManager.h"
#include "game/gameplay/CubeRule.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ResManager.h"
#include "game/platform/AudioManager.h"

#include <algorithm>
#include <numeric>

namespace game {

void GoldTrigger::Read(engine::FieldReader& reader) {
    if (engine::GameObject* point = reader.ObjectRef("CreateGoldPoint")) {
        CreateGoldPoint = &point->GetTransform();
    }
}

// Walks the weights, subtracting each one passed. With weights 5, 3, 2 and r = 6, the first is
// passed leaving 1, which is below 3, so index 1 is chosen. r must lie from 0 up to but not
// including the sum, which gives each index a chance in proportion to its weight.
size_t GoldTrigger::ChooseIndex(const std::vector<int>& weights, int r) {
    for (size_t j = 0; j < weights.size(); ++j) {
        if (r < weights[j]) {
            return j;
        }
        r -= weights[j];
    }
    // No index chosen (all weights 0): the remaining draw, which is then 0.
    return static_cast<size_t>(r);
}

int GoldTrigger::PopUpCount(const MissionData& mission) {
    // From the first number up to but not including the second; equal numbers give that number.
    int low = mission.Rewardnum.at(0);
    int high = mission.Rewardnum.at(1);
    // A pair of 1 and 3 gives one or two pop-ups; a reversed pair gives the first number.
    return high > low ? engine::Random::Range(low, high) : low;
}

void GoldTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& cube = other.GetGameObject();
    if (!IsCube(cube)) {
        return;
    }
    // The cube gets no exit event from the zones that list it; DropStale clears those entries
    // later.
    ResManager::I().ReturnToCache(&cube);
    const MissionData& mission = RequiredMissionRow(DataManager::I().DataCenter.Mission);
    int count = PopUpCount(mission);
    for (int k = 0; k < count; ++k) {
        if (!MakeGold(mission)) {
            // One failed pop-up ends the whole reward, including the pulse and the sound.
            return;
        }
    }
    PulseGoldChangeItem();
    AudioManager::I().PlayEffect("Gold" + std::to_string(engine::Random::Range(1, 4)));
}

bool GoldTrigger::MakeGold(const MissionData& mission) {
    int total = std::accumulate(mission.Rewardweight.begin(), mission.Rewardweight.end(), 0);
    int r = engine::Random::Range(0, total);
    size_t j = ChooseIndex(mission.Rewardweight, r);
    // Rewardgold runs parallel to Rewardweight, and the chosen value written as text is also the
    // pool key of its pop-up.
    std::string key = ShortFloatText(mission.Rewardgold.at(j));
    engine::Log::Info(key);
    engine::GameObject* gold = ResManager::I().LoadRes(key);
    if (!gold || !CreateGoldPoint) {
        engine::Log::Error("GoldTrigger: no gold pop-up for the value " + key);
        return false;
    }
    const engine::Vec2 range = ConfigManager::I().SOConfig().GoldPos;
    gold->GetTransform().SetParent(CreateGoldPoint.Get(), true);
    // Spreads pop-ups along x and resets the height, which GoldFloat raised if this object was
    // shown before.
    gold->GetTransform().SetLocalPosition({engine::Random::Range(range.x, range.y), 0, 0});
    return true;
}

void GoldTrigger::PulseGoldChangeItem() {
    engine::Transform* item = GameManager::I().GoldChangeItem.Get();
    if (!item) {
        return;
    }
    engine::TweenManager& tweens = engine::World::Current().Tweens();
    // Cubes can arrive within 0.2 s of each other, so a running pulse is dropped and the new one
    // starts from scale 1.
    tweens.Kill(*item);
    tweens.Scale(*item, engine::Vec3::One(), {1.4f, 1.4f, 1.4f}, {0.2f});
}

} // namespace game
