#include "app/RunReport.h"

#include "engine/core/Log.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app {

namespace {

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

void RunReport::Sample() {
    if (game::DataManager* data = game::DataManager::Registered()) {
        int mission = data->DataCenter.Mission;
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
    j["frame_ms"] = {{"median", Percentile(_frameMs, 0.5)},
                     {"p95", Percentile(_frameMs, 0.95)},
                     {"max", _frameMs.empty() ? 0.0 : *std::max_element(_frameMs.begin(), _frameMs.end())}};
    return j.dump();
}

void RunReport::Print() const {
    std::printf("%s\n", ToJson().c_str());
}

bool RunReport::Write(const std::string& file) const {
    std::ofstream out(file, std::ios::binary);
    out << ToJson() << "\n";
    if (!out) {
        engine::Log::Error("cannot write the report to " + file);
        return false;
    }
    return true;
}

} // namespace app
