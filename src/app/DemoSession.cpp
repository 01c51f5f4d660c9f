/*
 * Wires an optional built-in player and a run's statistics into the calls a frame loop makes.
 * BeforeFrame lets the player act, AfterFrame records the finished frame and answers whether to
 * stop, and Finish belongs after the loop. The player's events count finished runs in the same
 * report that AfterFrame samples, so both sources end up in one JSON object.
 */
#include "app/DemoSession.h"

#include <cstdio>

namespace app {

namespace {

// One line per run, per mission and per skin gained, for the demo's reader.
Autoplayer::Events DemoEvents(RunReport& report) {
    Autoplayer::Events events;
    // Holds the session's own report by reference, so the session must stay in place while its
    // player lives. 45 of 60 cubes prints as 75%; a run without cubes prints 0% instead of
    // dividing by zero.
    events.RunFinished = [&report](int run, int mission, int cut, int cubes, float gold) {
        report.CountRunFinished();
        std::printf("run %d: mission %d, cut %d of %d cubes (%.0f%%), %.0f gold\n", run, mission, cut, cubes,
                    cubes > 0 ? 100.0 * cut / cubes : 0.0, static_cast<double>(gold));
        // Output to a pipe or file is normally buffered in blocks; flushing shows the line as it
        // happens.
        std::fflush(stdout);
    };
    events.MissionCompleted = [](int mission, int runs) {
        std::printf("mission %d complete after %d run%s\n", mission, runs, runs == 1 ? "" : "s");
        std::fflush(stdout);
    };
    events.SkinGained = [](int skin, int mission) {
        std::printf("skin %d gained in mission %d\n", skin, mission);
        std::fflush(stdout);
    };
    return events;
}

} // namespace

DemoSession::DemoSession(engine::World& world, const Options& options) : _options(options) {
    if (options.autoplay) {
        _player = std::make_unique<Autoplayer>(world, options.seed, DemoEvents(_report),
                                               ParseOfferPolicy(options.offers));
    }
}

void DemoSession::BeforeFrame() {
    if (_player) {
        _player->Step();
    }
}

bool DemoSession::AfterFrame(double milliseconds) {
    _report.AddFrame(milliseconds);
    _report.Sample();
    // Without a mission limit this stays false, and the caller's loop needs another way to end.
    return _options.missions && _report.MissionsCompleted() >= *_options.missions;
}

bool DemoSession::Finish(bool print) const {
    if (print) {
        _report.Print();
    }
    std::string error;
    // An empty path counts as success, and Write is then not called.
    if (_options.report.empty() || _report.Write(_options.report, error)) {
        return true;
    }
    std::fprintf(stderr, "gridmill: cannot write the report %s\n", error.c_str());
    return false;
}

} // namespace app
