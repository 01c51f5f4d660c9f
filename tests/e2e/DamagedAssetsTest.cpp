// Damaged content, as a bad update, a disk fault or a careless edit leaves it: check-assets names the
// problem, and the game either stops at once with one "gridmill:" line naming the file and the fault, or
// plays on without a harmless part. Never a signal, an abort or a hang.

#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::TempDir;

// A copy of the built assets made of links, so each case replaces only the files it damages.
void MirrorAssets(const fs::path& to) {
    const fs::path from = GRIDMILL_TEST_ASSETS;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces a linked file with a real one holding `bytes`.
void Put(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    Json json = Json::parse(ReadFile(file));
    edit(json);
    Put(file, json.dump());
}

std::string NestedTemplate(int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i) {
        out += R"({"name":"n","children":[)";
    }
    out += "{}";
    for (int i = 0; i < depth; ++i) {
        out += "]}";
    }
    return out;
}

// The header of a PNG claiming `side` x `side` pixels, and nothing after it.
std::string HugePngHeader(uint32_t side) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (int shift : {24, 16, 8, 0, 24, 16, 8, 0}) {
        png += static_cast<char>((side >> shift) & 0xff);
    }
    png += std::string("\x08\x06\0\0\0", 5);
    png += std::string(4, '\0');
    return png;
}

struct Outcome {
    int status = -1;
    bool signalled = false;
    std::string out;
    std::string err;
};

Outcome RunGridmill(const std::string& arguments, const fs::path& scratch) {
    std::string command = std::string("timeout -s KILL 120 ") + GRIDMILL_EXECUTABLE + " " + arguments + " >" +
                          (scratch / "out").string() + " 2>" + (scratch / "err").string();
    int raw = std::system(command.c_str());
    Outcome o;
    // timeout reports a killed child as 128 + the signal; the shell reports a signalled child the same way.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.signalled = !WIFEXITED(raw) || o.status >= 128;
    o.out = ReadFile(scratch / "out");
    o.err = ReadFile(scratch / "err");
    return o;
}

std::vector<std::string> GridmillLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("gridmill:")) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    // Text that check-assets' report and the game's gridmill: line both contain.
    const char* named;
    // The game plays on without the broken part.
    bool harmless = false;
};

std::vector<DamageCase> Cases() {
    auto edit = [](const char* file, std::function<void(Json&)> change) {
        return [file, change](const fs::path& a) { EditJson(a / file, change); };
    };
    auto put = [](const char* file, std::string bytes) {
        return [file, bytes](const fs::path& a) { Put(a / file, bytes); };
    };
    auto remove = [](const char* file) { return [file](const fs::path& a) { fs::remove(a / file); }; };
    auto truncate = [](const char* file, size_t keep) {
        return [file, keep](const fs::path& a) { Put(a / file, ReadFile(a / file).substr(0, keep)); };
    };
    return {
        {"a missing picture", remove("Pic/1.png"), "Pic/1"},
        {"an empty picture", put("Pic/1.png", ""), "Pic/1"},
        {"a truncated picture", truncate("Pic/1.png", 200), "Pic/1"},
        {"a picture that is not a PNG", put("Pic/1.png", "hello, not a picture"), "Pic/1"},
        {"a 12000 x 12000 picture", put("Pic/1.png", HugePngHeader(12000)), "Pic/1"},
        {"a missing mission table", remove("Config/Mission.json"), "Config/Mission"},
        {"a truncated mission table", truncate("Config/Mission.json", 300), "Config/Mission"},
        {"a broken skin table", put("Config/Skin.json", "{\"dataArray\":[{\"id\":"), "Config/Skin"},
        {"a missing upgrade table", remove("Config/Upgrade.json"), "Config/Upgrade"},
        {"a broken tuning record", put("Config/GameTuning.json", "[1,"), "Config/GameTuning"},
        {"a missing vehicle template", remove("Saw/1.json"), "Saw/1"},
        {"a truncated vehicle template", truncate("Saw/1.json", 120), "Saw/1"},
        {"a missing cube template", remove("Prefabs/Cube.json"), "Cube"},
        {"a missing skin model", remove("Skin/Steel/modelSteel.json"), "Skin/Steel/modelSteel"},
        {"a missing view template", remove("UI/FinishView.json"), "UI/FinishView"},
        {"a broken view template", truncate("UI/SettingView.json", 50), "UI/SettingView"},
        {"CubeSize 0", edit("Config/GameTuning.json", [](Json& j) { j["CubeSize"] = 0; }), "CubeSize 0"},
        {"CubeSize 1: hundreds of thousands of cubes",
         edit("Config/GameTuning.json", [](Json& j) { j["CubeSize"] = 1; }), "CubeSize 1"},
        {"an empty rewardnum",
         edit("Config/Mission.json", [](Json& j) { j["dataArray"][0]["rewardnum"] = Json::array(); }),
         "rewardnum"},
        {"gold as text", edit("Config/Skin.json", [](Json& j) { j["dataArray"][1]["gold"] = "abc"; }),
         "field gold"},
        {"a negative oil limit", edit("Config/Mission.json", [](Json& j) { j["dataArray"][0]["oil"] = -5; }),
         "oil -5"},
        {"components as text", edit("Saw/1.json", [](Json& j) { j["components"] = "CrusherBody"; }), "Saw/1"},
        {"children as a number", edit("Saw/1.json", [](Json& j) { j["children"] = 3; }), "Saw/1"},
        {"a renamed component type",
         edit("Saw/1.json", [](Json& j) { j["components"][0]["type"] = "CrusherBodyV2"; }), "CrusherBodyV2"},
        {"a template nested 100000 deep", put("Saw/1.json", NestedTemplate(100000)), "Saw/1"},
        {"buildIndex as text", edit("Scenes/Main.json", [](Json& j) { j["buildIndex"] = "zero"; }),
         "buildIndex"},
        {"a broken material", put("Materials/Cube.mat.json", "{\"color\":"), "Materials/Cube"},
        {"a material colour of the wrong kind",
         edit("Materials/Belt.mat.json", [](Json& j) { j["color"] = "red"; }), "Materials/Belt"},
        {"a missing font", remove("Fonts/DejaVuSans.ttf"), "Fonts/DejaVuSans"},
        {"a broken font", put("Fonts/DejaVuSans.ttf", "not a font"), "Fonts/DejaVuSans"},
        {"a missing sound", remove("Sounds/Cut2.wav"), "Cut2", true},
        {"a broken sound", put("Sounds/Gold1.wav", "RIFF"), "Gold1", true},
    };
}

TEST(DamagedAssetsTest, CheckAssetsNamesTheProblemAndTheGameStopsWithItsLineOrPlaysOn) {
    for (const DamageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path assets = dir.Path() / "assets";
        MirrorAssets(assets);
        c.damage(assets);

        Outcome check = RunGridmill("check-assets --assets " + assets.string(), dir.Path());
        EXPECT_FALSE(check.signalled) << check.err;
        EXPECT_EQ(check.status, 1) << check.out;
        EXPECT_NE(check.out.find(c.named), std::string::npos) << check.out;
        EXPECT_EQ(check.out.find("check-assets: 0 problems"), std::string::npos);

        Outcome game = RunGridmill("--headless --frames 30 --data-dir " + (dir.Path() / "data").string() +
                                       " --assets " + assets.string(),
                                   dir.Path());
        EXPECT_FALSE(game.signalled) << game.err;
        std::vector<std::string> lines = GridmillLines(game.err);
        if (c.harmless) {
            EXPECT_EQ(game.status, 0) << game.err;
            EXPECT_TRUE(lines.empty()) << game.err;
        } else {
            EXPECT_EQ(game.status, 1) << game.err;
            ASSERT_EQ(lines.size(), 1u) << game.err;
            EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        }
    }
}

TEST(DamagedAssetsTest, TheShippedAssetsHaveNoProblem) {
    TempDir dir;
    Outcome check = RunGridmill("check-assets", dir.Path());
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "check-assets: 0 problems\n");
}

} // namespace
