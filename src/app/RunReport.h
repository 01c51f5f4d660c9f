#pragma once
// What a run of the executable did, sampled once a frame and written as one JSON object.

#include <string>
#include <vector>

namespace app {

class RunReport {
public:
    void AddFrame(double milliseconds) { _frameMs.push_back(milliseconds); }
    // Reads the game's counters after a frame.
    void Sample();
    int MissionsCompleted() const { return _missionsCompleted; }
    void CountRunFinished() { ++_runsFinished; }
    void Print() const;
    bool Write(const std::string& file) const;
    std::string ToJson() const;

private:
    std::vector<double> _frameMs;
    int _startMission = -1;
    int _missionsCompleted = 0;
    int _finalMission = 0;
    // The balance after the last frame, as the save written at the end holds it.
    float _finalGold = 0;
    int _runsFinished = 0;
    // Counters of the picture now standing, and the totals of those before it.
    int _cutNow = 0;
    long long _cutBefore = 0;
    double _rewardNow = 0;
    double _rewardBefore = 0;
};

} // namespace app
