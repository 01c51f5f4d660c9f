/*
 * Answers time queries from the state of the current world, looked up again on each call, so a
 * change of world takes effect at once.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

double WallClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

static TimeState& State() {
    return World::Current().GetTime();
}

float Time::DeltaTime() {
    TimeState& s = State();
    // Code run from both kinds of step gets the matching length: 0.02 by default inside a fixed
    // step.
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0.
    State().timeScale = scale < 0 ? 0 : scale;
}
double Time::GameTime() {
    return State().time;
}
double Time::RealtimeSinceStartup() {
    return State().clock->Now();
}
int Time::FrameCount() {
    return State().frameCount;
}
int Time::TargetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}

} // namespace engine
