#pragma once
// What a headless run and a window share: the built-in player when --autoplay asks for it, the report
// sampled after every frame, the stop at --missions, and the report printed and written at the end.

#include "app/Autoplayer.h"
#include "app/Options.h"
#include "app/RunReport.h"

#include <memory>

namespace engine {
class World;
}

namespace app {

class DemoSession {
public:
    DemoSession(engine::World& world, const Options& options);
    bool Autoplay() const { return _player != nullptr; }
    // The player looks and acts; call before each frame.
    void BeforeFrame();
    // Counts a frame that took `milliseconds`; true once the missions asked for are done.
    bool AfterFrame(double milliseconds);
    // Prints the report when `print` and writes it where --report says; false when it cannot be written.
    bool Finish(bool print) const;

private:
    const Options& _options;
    RunReport _report;
    std::unique_ptr<Autoplayer> _player;
};

} // namespace app
