#pragma once
// Game time and real time. The window runs on the wall clock; headless runs advance exactly 1/60 s a frame.

#include <chrono>
#include <memory>

namespace engine {

// Source of real time, injectable so tests and headless runs stay deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
};

class WallClock : public Clock {
public:
    double Now() override;

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// Real time that moves only when told to; the headless frame loop moves it by the frame length.
class SimulatedClock : public Clock {
public:
    double Now() override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;
    double fixedTime = 0;
    bool inFixedStep = false;
    int frameCount = 0;
    int targetFrameRate = -1;
    std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>();
};

// Facade over the current world's clock.
class Time {
public:
    // Duration of the current frame, or of the fixed step inside a fixed step, in scaled seconds.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled game time since the world began.
    static double GameTime();
    static double RealtimeSinceStartup();
    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine
