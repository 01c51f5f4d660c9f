// The gridmill executable itself: gold credited during a run is in the save file after the program ends,
// whether a headless run reaches its end or a window run is sent SIGTERM in the middle of a run.

#include "app/QuitSave.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) {
        s = s.substr(3);
    }
    return nlohmann::json::parse(s);
}

// Starts the executable with `args`, its output thrown away, and with `extraEnv` added to the environment.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) {
        env.emplace_back(*e);
    }
    std::vector<char*> argv{const_cast<char*>(GRIDMILL_EXE)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, GRIDMILL_EXE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The exit status, or -1 when the process did not exit normally.
int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuitSaveTest, TheEndOfAHeadlessRunSavesTheGoldOfTheRunInProgress) {
    testing_support::TempDir dir;
    std::filesystem::path report = dir.Path() / "report.json";
    // A first start goes straight into its first run; 1,500 frames end it long before its fuel is spent.
    pid_t pid = Start({"--headless", "--autoplay", "--frames", "1500", "--data-dir", dir.Path().string(),
                       "--report", report.string()});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitFor(pid), 0);
    nlohmann::json saved = ReadJson(dir.Path() / "BagDataCenter");
    nlohmann::json what = ReadJson(report);
    EXPECT_EQ(saved.value("GameTime", -1), 0)
        << "no run ended, so no save point came after the first opening";
    EXPECT_GT(what["final_gold"].get<double>(), 0.0) << "the run made gold";
    EXPECT_EQ(saved.value("Gold", -1.0), what["final_gold"].get<double>());
}

TEST(QuitSaveTest, SigtermToAWindowRunSavesTheGoldOfTheRunInProgress) {
    testing_support::TempDir dir;
    // A stored record that the game reads differently from how it writes it (an empty skin list reads as
    // [1]), so a save at quit shows even if no gold came yet; the belt brings the first gold within seconds.
    dir.Write("BagDataCenter",
              "\xEF\xBB\xBF{\"FirstTime\":false,\"AllSkin\":[],\"UpgradeLevel\":{\"Treadmill\":5}}");
    pid_t pid = Start({"--autoplay", "--data-dir", dir.Path().string()},
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(pid, 0);
    // Twenty seconds of play, less than the first run's fuel lasts even at the full frame rate.
    std::this_thread::sleep_for(std::chrono::seconds(20));
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the window run is still going";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 0) << "SIGTERM ends the run as a closed window does";
    nlohmann::json saved = ReadJson(dir.Path() / "BagDataCenter");
    EXPECT_EQ(saved["AllSkin"], nlohmann::json::array({1})) << "the record was written at quit";
    EXPECT_EQ(saved.value("GameTime", -1), 0) << "the run was still going";
    EXPECT_GT(saved.value("Gold", -1.0), 0.0) << "the gold of the run in progress was kept";
}

// The game ends (a signal, a browser tab closed while it loads) after the scene is up but before the first
// frame has read the stored record: the save written at quit must not put the first-run record over it.
class QuitBeforeFirstFrameTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        dataDir.Write("BagDataCenter", Stored);
        GameFixture::SetUp();
    }
    std::string SavedText() const {
        std::ifstream in(dataDir.Path() / "BagDataCenter", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const std::string Stored = "\xEF\xBB\xBF{\"Gold\":250.0,\"Mission\":3,\"FirstTime\":false}";
};

TEST_F(QuitBeforeFirstFrameTest, LeavesTheStoredGameAloneAndSavesOnceTheRecordIsRead) {
    app::SaveRecordAtQuit();
    EXPECT_EQ(SavedText(), Stored) << "nothing was read yet, so nothing is written";
    RunFrames(1);
    app::SaveRecordAtQuit();
    nlohmann::json saved = ReadJson(dataDir.Path() / "BagDataCenter");
    EXPECT_EQ(saved.value("Mission", -1), 3);
    EXPECT_EQ(saved.value("Gold", -1.0), 250.0);
    EXPECT_TRUE(saved.contains("$type")) << "the record read at start-up is written at quit";
}

} // namespace
