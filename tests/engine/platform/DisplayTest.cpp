// Whether a window can be shown: a named X or Wayland display, or a video driver named outright (the
// offscreen one needs no display); with none of them the game runs its headless demo instead.

#include "EnvironmentVariable.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

using testing_support::EnvironmentVariable;

TEST(DisplayTest, AWindowNeedsADisplayOrANamedDriver) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool expected;
    };
    for (Case c :
         {Case{nullptr, nullptr, nullptr, false}, Case{"", "", "", false}, Case{":0", nullptr, nullptr, true},
          Case{nullptr, "wayland-0", nullptr, true}, Case{nullptr, nullptr, "offscreen", true}}) {
        auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        EnvironmentVariable display("DISPLAY", value(c.display));
        EnvironmentVariable wayland("WAYLAND_DISPLAY", value(c.wayland));
        EnvironmentVariable driver("SDL_VIDEODRIVER", value(c.driver));
        EXPECT_EQ(engine::Platform::HasDisplay(), c.expected)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
    }
}

} // namespace
