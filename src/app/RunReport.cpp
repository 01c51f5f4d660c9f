/*
 * Gathers figures about a run and turns them into one line of JSON. Sample is meant to be called
 * after each frame: it reads the timings of the physics and render systems and the counters of the
 * game's managers, passing over whatever does not exist yet. Print and Write both go through
 * ToJson, which condenses the collected series into medians and 95th percentiles. The physics
 * digest is read only at that moment, so the world must still exist then.
 */
#include "app/RunReport.h"

#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace app {

namespace {

// Picks the value at the nearest rank and never averages. With 10 values and p = 0.5 the index is
// 0.5 * 9 + 0.5 = 5, the upper of the two middle ones; with 100 values and p = 0.95 it is 94.55,
// cut to 94. The vector is taken by value because sorting must not disturb the caller's order.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

nlohmann::json Spread(const std::vector<double>& values) {
    return {{"median", Percentile(values, 0.5)}, {"p95", Percentile(values, 0.95)}};
}

// The physics state as the last frame left it, as hex text (a script's numbers cannot hold 64 bits): a seed
// plays the same game on two platforms exactly when their runs end on the same digest.
std::string PhysicsDigest() {
    auto* physics =
        engine::World::HasCurrent() ? engine::World::Current().FindSystem<engine::PhysicsWorld>() : nullptr;
    // Room for 16 hex digits and the terminating zero. Without a physics system the text stays
    // empty.
    char text[17] = "";
    if (physics) {
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(physics->StateDigest()));
    }
    return text;
}

} // namespace

void RunReport::Sample() {
    if (engine::World::HasCurrent()) {
        engine::World& world = engine::World::Current();
        if (auto* physics = world.FindSystem<engine::PhysicsWorld>()) {
            _physicsMs.push_back(physics->FrameMilliseconds());
        }
        if (auto* render = world.FindSystem<engine::RenderSystem>()) {
            _renderMs.push_back(render->PresentMilliseconds());
            _drawCalls.push_back(render->Stats().DrawCalls);
        }
    }
    if (game::DataManager* data = game::DataManager::Registered()) {
        int mission = data->DataCenter.Mission;
        // -1 marks that no mission was seen yet. The first one sampled becomes the baseline, so a
        // save that starts at mission 7 and now stands at 9 counts 2 completed.
        if (_startMission < 0) {
            _startMission = mission;
        }
        _finalMission = mission;
        _finalGold = data->DataCenter.Gold();
        _missionsCompleted = mission - _startMission;
    }
    if (game::GameManager* gm = game::GameManager::Registered()) {
        // Both counters restart with every rebuilt picture; a drop means a new picture.
        if (gm->CutCount() < _cutNow) {
            // Banks the old picture's count before it is overwritten. Samples of 40, 90 and 10
            // leave 90 banked and 10 current, 100 in total.
            _cutBefore += _cutNow;
        }
        _cutNow = gm->CutCount();
        if (gm->LevelReward() < _rewardNow) {
            _rewardBefore += _rewardNow;
        }
        _rewardNow = gm->LevelReward();
    }
}

std::string RunReport::ToJson() const {
    nlohmann::json j;
    j["frames"] = _frameMs.size();
    j["missions_completed"] = _missionsCompleted;
    j["runs_finished"] = _runsFinished;
    j["cubes_cut"] = _cutBefore + _cutNow;
    j["gold_credited"] = _rewardBefore + _rewardNow;
    j["final_mission"] = _finalMission;
    j["final_gold"] = _finalGold;
    j["physics_digest"] = PhysicsDigest();
    // The maximum needs its own check for an empty series, because max_element would then return
    // the end iterator, which must not be dereferenced.
    j["frame_ms"] = {{"median", Percentile(_frameMs, 0.5)},
                     {"p95", Percentile(_frameMs, 0.95)},
                     {"max", _frameMs.empty() ? 0.0 : *std::max_element(_frameMs.begin(), _frameMs.end())}};
    j["physics_ms"] = Spread(_physicsMs);
    j["render_ms"] = Spread(_renderMs);
    j["draw_calls"] = Spread(_drawCalls);
    // Dumped without indentation, so the whole report is a single line.
    return j.dump();
}

void RunReport::Print() const {
    std::printf("%s\n", ToJson().c_str());
}

bool RunReport::Write(const std::string& file, std::string& error) const {
    return engine::WriteWholeFile(file, ToJson() + "\n", error);
}

} // namespace app
