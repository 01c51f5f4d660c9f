// The console shows warnings and errors unless asked for every line; a sink of one's own, as tests and the
// template binder use, receives every line whatever the console shows.

#include "engine/core/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Log::SetConsoleLevel(engine::LogLevel::Warning); }
    static std::string Console(engine::LogLevel shown) {
        engine::Log::SetConsoleLevel(shown);
        ::testing::internal::CaptureStderr();
        engine::Log::Info("PlayBGM BGM");
        engine::Log::Warning("Audio: no audio device found");
        engine::Log::Error("scene not found: Scenes/Nowhere");
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(ConsoleTest, ByDefaultOnlyWarningsAndErrorsReachTheConsole) {
    EXPECT_EQ(engine::Log::ConsoleLevel(), engine::LogLevel::Warning);
    EXPECT_EQ(Console(engine::LogLevel::Warning),
              "[warn] Audio: no audio device found\n[error] scene not found: Scenes/Nowhere\n");
}

TEST_F(ConsoleTest, AskedForEverythingItShowsTheInformationLinesToo) {
    EXPECT_EQ(Console(engine::LogLevel::Info),
              "PlayBGM BGM\n[warn] Audio: no audio device found\n[error] scene not found: Scenes/Nowhere\n");
    EXPECT_EQ(Console(engine::LogLevel::Error), "[error] scene not found: Scenes/Nowhere\n");
}

TEST_F(ConsoleTest, AnOwnSinkReceivesEveryLineWhateverTheConsoleShows) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    testing_support::LogCapture log;
    engine::Log::Info("1");
    engine::Log::Warning("2");
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"1", "2"}));
}

} // namespace
