// Save files outlive versions of the game and meet disk faults, sync tools and hostile hands. Whatever the
// file holds, the real game starts, plays on with a record its tables serve, writes a document it can read
// back, and keeps an unreadable file's bytes beside it.

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/boot/GameSetup.h"
#include "game/config/ConfigManager.h"
#include "game/config/RequiredRows.h"
#include "game/data/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/UIManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>

namespace {

using game::BagDataCenter;
using game::UpgradeType;
using testing_support::LogCapture;
using testing_support::TempDir;

// Feeds damaged, odd and extreme save files to the real game and checks what it makes of them.
// StartedGame writes the text into a temporary directory and loads the main scene over it. A table
// of named cases states for each text whether it is refused or mended, one test pushes counters at
// the integer limit through both end screens, and one reloads randomly mutated documents. All of
// them finish in ExpectPlayableAndSavesReadably, which looks up the record's values in the tables,
// saves, and reads the result back.
const std::string Bom = "\xEF\xBB\xBF";
// Holds no byte-order mark; the tests put Bom in front where they want one.
const std::string Valid =
    R"({"Gold":12.5,"Mission":3,"AllSkin":[1,2],"NowSkin":2,"FirstTime":false,"GameTime":4,)"
    R"("UpgradeLevel":{"Length":1,"Oil":2},"Sound":true,"Music":true,"Vibrate":true,)"
    R"("$type":"BagDataCenter"})";
constexpr UpgradeType AllUpgrades[] = {UpgradeType::Length,    UpgradeType::Oil,       UpgradeType::Power,
                                       UpgradeType::Size,      UpgradeType::Treadmill, UpgradeType::Fuil,
                                       UpgradeType::Multiplier};

// Binary mode keeps line ends and zero bytes as they are, which the byte-for-byte comparisons rely
// on. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Wraps a single 1 in depth pairs: Nested(2, "[", "]") gives [[1]]. An opening text may carry a
// key, as {"a": does.
std::string Nested(int depth, const std::string& open, const std::string& close) {
    std::string out;
    for (int i = 0; i < depth; ++i) {
        out += open;
    }
    out += "1";
    for (int i = 0; i < depth; ++i) {
        out += close;
    }
    return out;
}

// The list starts with 1 and count more ids follow. A negative id means counting up from 0, so (3,
// -1) gives [1,0,1,2], while (3, 1) gives [1,1,1,1].
std::string ManySkins(int count, int id) {
    std::string out = R"({"AllSkin":[1)";
    for (int i = 0; i < count; ++i) {
        out += "," + std::to_string(id < 0 ? i : id);
    }
    return out + "]}";
}

// The files set aside as unreadable in `dir`.
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Matches by prefix because the rest of the name varies; the saved record itself, named
        // plain BagDataCenter, does not match.
        if (entry.path().filename().string().starts_with("BagDataCenter.unreadable-")) {
            out.push_back(entry.path());
        }
    }
    return out;
}

// The real game, started headless over a save file holding `stored`.
class StartedGame {
public:
    // The order matters: the data path is set and the save written before the scene loads, so the
    // game finds the file at its start. The fixed seed keeps the random draws the same from case
    // to case.
    explicit StartedGame(const std::string& stored) {
        engine::Audio::Initialize(engine::AudioMode::Silent);
        engine::Resources::SetRoot(GRIDMILL_TEST_ASSETS);
        engine::Application::SetPersistentDataPath(Data.Path());
        engine::Random::Seed(7);
        Data.Write("BagDataCenter", stored);
        game::RegisterEverything();
        Loaded = engine::SceneManager::LoadScene("Scenes/Main");
        // No frame runs when the scene failed to load; the tests check Loaded themselves.
        for (int i = 0; Loaded && i < 3; ++i) {
            World.RunHeadlessFrame();
        }
    }
    // Listeners are static to SceneManager, so they would outlive this game and reach the next one
    // started in the same process. The body runs before World and Data are destroyed.
    ~StartedGame() { engine::SceneManager::ClearListeners(); }
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    // Declared before World and therefore destroyed after it, so the directory object outlasts the
    // world that uses its path.
    TempDir Data;
    engine::World World;
    bool Loaded = false;
};

void ExpectGoldInRange(float gold) {
    EXPECT_TRUE(std::isfinite(gold)) << gold;
    EXPECT_GE(gold, 0.0f);
    EXPECT_LE(gold, BagDataCenter::MaxGold);
}

// What holds after any start: every value the level reads is served by the tables, and the next save
// writes a document that reads back as the same record.
void ExpectPlayableAndSavesReadably(const std::filesystem::path& dataDir) {
    BagDataCenter& record = game::DataManager::I().DataCenter;
    ExpectGoldInRange(record.Gold());
    EXPECT_NE(game::ConfigManager::I().GetMissionById(record.Mission), nullptr) << record.Mission;
    EXPECT_NE(game::ConfigManager::I().GetSkinById(record.NowSkin), nullptr) << record.NowSkin;
    for (int id : record.AllSkin) {
        EXPECT_NE(game::ConfigManager::I().GetSkinById(id), nullptr) << id;
    }
    for (UpgradeType type : AllUpgrades) {
        // The row itself is not inspected. A stored level without a row has to be mended at load,
        // or this lookup throws in the middle of play.
        EXPECT_NO_THROW(game::RequiredUpgradeRow(type)) << game::UpgradeTypeName(type);
    }
    // Saving comes after the checks above, so they see the record as the load left it. The text
    // written is then read into a fresh record.
    record.SaveData();
    std::string written = ReadFile(dataDir / "BagDataCenter");
    BagDataCenter reread;
    ASSERT_NO_THROW(reread.ReadDocument(written)) << written;
    ExpectGoldInRange(reread.Gold());
    // Writing the reread record must give the same text, so nothing is lost or altered by one trip
    // through the file.
    EXPECT_EQ(reread.ToDocument(), written);
}

// The unreadable flag picks the expected road: the file is set aside with its bytes kept, or it is
// accepted and nothing is set aside. A null note asks for no log line.
struct HostileCase {
    const char* name;
    std::string stored;
    bool unreadable;
    // A line the load must log, when the case is about one field.
    const char* note = nullptr;
};

std::vector<HostileCase> HostileCases() {
    // Refused texts come first, accepted ones after the blank line. The garbage case passes a
    // length because its first byte is zero and a plain C string would end there. Accepted cases
    // with a note show the mending: a level past its table drops to the last row, so Size 9
    // becomes 8, and a negative level becomes 0. NowSkin -1 with skins [3,1] becomes 3. In
    // [1,2,2,1,2] two ids are distinct, so 3 are dropped.
    return {
        {"empty", "", true},
        {"a byte-order mark alone", Bom, true},
        {"truncated", Bom + Valid.substr(0, Valid.size() / 2), true},
        {"garbage bytes", std::string("\x00\xff\xfe\x13garbage\x00", 13), true},
        {"not an object", "[1,2,3]", true},
        {"a bare number", "42", true},
        {"invalid UTF-8 in a text", "{\"$type\":\"\xff\xfe\"}", true},
        {"NaN literal", R"({"Gold":NaN})", true},
        {"Infinity literal", R"({"Gold":Infinity})", true},
        {"minus Infinity literal", R"({"Gold":-Infinity})", true},
        {"a number too big for a double", R"({"Gold":1e400})", true},
        {"Gold as text", R"({"Gold":"lots"})", true},
        {"Mission as text", R"({"Mission":"3"})", true},
        {"Mission with a fraction", R"({"Mission":2.5})", true},
        {"Mission as a boolean", R"({"Mission":true})", true},
        {"AllSkin as an object", R"({"AllSkin":{"1":1}})", true},
        {"AllSkin holding a boolean", R"({"AllSkin":[1,true]})", true},
        {"NowSkin as a list", R"({"NowSkin":[2]})", true},
        {"FirstTime as a number", R"({"FirstTime":1})", true},
        {"GameTime as text", R"({"GameTime":"3"})", true},
        {"GameTime past 32 bits", R"({"GameTime":2147483648})", true},
        {"UpgradeLevel as a list", R"({"UpgradeLevel":[1]})", true},
        {"an upgrade level as text", R"({"UpgradeLevel":{"Oil":"2"}})", true},
        {"Sound as null", R"({"Sound":null})", true},
        {"Music as a number", R"({"Music":0})", true},
        {"Vibrate as text", R"({"Vibrate":"true"})", true},
        {"nested 20000 deep in a known member", R"({"UpgradeLevel":)" + Nested(20000, "[", "]") + "}", true},
        {"larger than a save can be", ManySkins(100000, 1), true},

        {"the valid document", Bom + Valid, false},
        {"nested 10000 deep in an unknown member", R"({"Extra":)" + Nested(10000, R"({"a":)", "}") + "}",
         false},
        {"duplicate keys: the last one counts", R"({"Gold":5,"Gold":7,"Mission":2,"Mission":4})", false},
        {"gold far below zero", R"({"Gold":-1e300})", false,
         "BagDataCenter: Gold -1e+300 is outside 0 to 9999999, using 0"},
        {"negative gold", R"({"Gold":-1})", false, "BagDataCenter: Gold -1 is outside 0 to 9999999, using 0"},
        {"gold past the cap", R"({"Gold":1e300})", false,
         "BagDataCenter: Gold 1e+300 is outside 0 to 9999999, using 9999999"},
        {"negative GameTime", R"({"GameTime":-5})", false, "BagDataCenter: GameTime -5 is below 0, using 0"},
        {"GameTime at the 32-bit limit", R"({"GameTime":2147483647,"Mission":2147483647})", false},
        {"NowSkin 0", R"({"NowSkin":0})", false, "BagDataCenter: NowSkin 0 has no skin row, using 1"},
        {"NowSkin -1", R"({"NowSkin":-1,"AllSkin":[3,1]})", false,
         "BagDataCenter: NowSkin -1 has no skin row, using 3"},
        {"NowSkin one past the last skin", R"({"NowSkin":9})", false,
         "BagDataCenter: NowSkin 9 has no skin row, using 1"},
        {"Size one past its table", R"({"UpgradeLevel":{"Size":9}})", false,
         "BagDataCenter: UpgradeLevel Size 9 has no upgrade row, using 8"},
        {"Oil one past its table", R"({"UpgradeLevel":{"Oil":15}})", false,
         "BagDataCenter: UpgradeLevel Oil 15 has no upgrade row, using 14"},
        {"Length at the 32-bit limit", R"({"UpgradeLevel":{"Length":2147483647}})", false,
         "BagDataCenter: UpgradeLevel Length 2147483647 has no upgrade row, using 3"},
        {"a negative level", R"({"UpgradeLevel":{"Power":-1}})", false,
         "BagDataCenter: UpgradeLevel Power -1 has no upgrade row, using 0"},
        {"a negative mission", R"({"Mission":-1})", false,
         "BagDataCenter: Mission -1 has no mission row, using 1"},
        {"the lowest mission", R"({"Mission":-2147483648})", false,
         "BagDataCenter: Mission -2147483648 has no mission row, using 1"},
        {"repeated skins", R"({"AllSkin":[1,2,2,1,2]})", false,
         "BagDataCenter: AllSkin: 3 repeated skin ids dropped"},
        {"unknown skins", R"({"AllSkin":[1,99,-4,0]})", false,
         "BagDataCenter: AllSkin: 3 skin ids without a skin row dropped"},
        {"thousands of skin ids", ManySkins(5000, -1), false},
    };
}

TEST(HostileSaveTest, AnySaveFileStartsTheGameAndLeavesADocumentItCanReadBack) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        // Opened before the game starts, because the lines looked for below are logged during the
        // load.
        LogCapture log;
        StartedGame game(c.stored);
        EXPECT_TRUE(game.Loaded);
        EXPECT_TRUE(game::UIManager::GetUIActive(game::UIName::GameView)) << "the main screen is up";
        std::vector<std::filesystem::path> aside = SetAside(game.Data.Path());
        if (c.unreadable) {
            // EXPECT rather than ASSERT, so one failing case does not stop the rest; with no file
            // set aside the loop below simply does nothing.
            EXPECT_EQ(aside.size(), 1u);
            for (const std::filesystem::path& kept : aside) {
                EXPECT_EQ(ReadFile(kept), c.stored) << "kept byte for byte";
                EXPECT_TRUE(log.Contains("BagDataCenter: the unreadable file is kept as " + kept.string()));
            }
        } else {
            EXPECT_TRUE(aside.empty());
        }
        if (c.note) {
            EXPECT_TRUE(log.Contains(c.note)) << c.note;
        }
        ExpectPlayableAndSavesReadably(game.Data.Path());
    }
}

TEST(HostileSaveTest, CountersAtTheLargestValueStayThereThroughTheEndOfARunAndOfAMission) {
    constexpr int Largest = std::numeric_limits<int>::max();
    // 2147483647 is the largest int, so one more run or mission added without a limit would
    // overflow.
    StartedGame game(R"({"FirstTime":false,"GameTime":2147483647,"Mission":2147483647})");
    ASSERT_TRUE(game.Loaded);
    BagDataCenter& record = game::DataManager::I().DataCenter;
    // Set after the start, since the play count is not among the stored fields given above.
    game::GameManager::I().PlayTime = Largest;
    game::UIManager::Notif(game::UIName::FinishView, game::UIinfo::OpenView, 5.0f);
    EXPECT_EQ(record.GameTime, Largest);
    EXPECT_EQ(game::GameManager::I().PlayTime, Largest);
    // The second end screen counts a run too, so GameTime gets its second chance to overflow
    // before the mission number gets its own.
    game::UIManager::Notif(game::UIName::LevelFinishView, game::UIinfo::OpenView);
    // The screen moves on after two seconds. The level-complete test sees that on frame 120, so
    // 180 frames leave a margin.
    for (int i = 0; i < 180; ++i) {
        game.World.RunHeadlessFrame();
    }
    EXPECT_EQ(record.Mission, Largest) << "the mission was completed and counted";
    EXPECT_EQ(record.GameTime, Largest);
    ExpectPlayableAndSavesReadably(game.Data.Path());
}

// A valid document, changed at random: bytes replaced, numbers swapped for awkward ones, slices cut out or
// repeated.
class Mutator {
public:
    // The same seed gives the same series of mutations on a given standard library; the
    // distribution's algorithm may differ between libraries.
    explicit Mutator(uint32_t seed) : _random(seed) {}

    // Works on its own copy and applies one to three changes. It stops early once an erase has
    // emptied the text, because Index needs at least one character.
    std::string Next(std::string text) {
        int changes = Pick(1, 3);
        for (int i = 0; i < changes && !text.empty(); ++i) {
            switch (Pick(0, 3)) {
            case 0:
                text[Index(text)] = static_cast<char>(Pick(0, 255));
                break;
            case 1:
                SwapNumber(text);
                break;
            case 2:
                // A length that runs past the end is cut off there, so this may remove fewer than
                // 12 characters.
                text.erase(Index(text), static_cast<size_t>(Pick(1, 12)));
                break;
            default: {
                size_t from = Index(text);
                // substr makes a copy first, so inserting a piece of the text into itself is well
                // defined. The piece is shorter than asked when it starts near the end.
                text.insert(Index(text), text.substr(from, static_cast<size_t>(Pick(1, 40))));
            }
            }
        }
        return text;
    }

private:
    // Both ends are included, so Pick(0, 3) has four outcomes of equal chance.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    // Precondition: text is not empty. With size 0 the range would be 0 to -1, which the
    // distribution does not allow.
    size_t Index(const std::string& text) {
        return static_cast<size_t>(Pick(0, static_cast<int>(text.size()) - 1));
    }
    void SwapNumber(std::string& text) {
        static const char* const awkward[] = {"-1",         "0",     "2147483647", "-2147483648",
                                              "2147483648", "1e300", "-1e300",     "0.5",
                                              "9",          "15",    "-0",         "1e-300"};
        // The search starts at a random place, so it can land inside a number. In 12.5 a start on
        // the 2 replaces 2.5, and with -1 the result is 1-1, which is no longer valid JSON. With
        // no digit further on, the text stays unchanged.
        size_t at = text.find_first_of("0123456789", Index(text));
        if (at == std::string::npos) {
            return;
        }
        // When the digits run to the end this is npos, and replace then takes everything up to the
        // end.
        size_t end = text.find_first_not_of("0123456789.", at);
        text.replace(at, end - at, awkward[Pick(0, std::size(awkward) - 1)]);
    }

    std::mt19937 _random;
};

TEST(HostileSaveTest, RandomlyDamagedSavesAlwaysGiveARecordTheTablesServe) {
    // The game starts once, on a sound save; the rounds below reload only the record, which makes
    // 300 of them affordable.
    StartedGame game(Bom + Valid);
    ASSERT_TRUE(game.Loaded);
    Mutator mutator(20261224);
    const std::filesystem::path file = game.Data.Path() / "BagDataCenter";
    int unreadable = 0;
    for (int i = 0; i < 300; ++i) {
        // Each round damages the valid document anew, so changes do not pile up from round to
        // round.
        std::string stored = mutator.Next(Bom + Valid);
        SCOPED_TRACE(stored);
        // Files left by earlier rounds would break the limit of one below and be compared with the
        // wrong text.
        for (const std::filesystem::path& old : SetAside(game.Data.Path())) {
            std::filesystem::remove(old);
        }
        game.Data.Write("BagDataCenter", stored);
        LogCapture log;
        // Reset to defaults before Init, or a field the damaged text lacks would keep the value of
        // the previous round.
        game::DataManager::I().DataCenter = BagDataCenter();
        game::DataManager::I().Init();
        std::vector<std::filesystem::path> aside = SetAside(game.Data.Path());
        EXPECT_LE(aside.size(), 1u);
        for (const std::filesystem::path& kept : aside) {
            ++unreadable;
            EXPECT_EQ(ReadFile(kept), stored) << "kept byte for byte";
            // Has to be checked before ExpectPlayableAndSavesReadably, whose save creates the file
            // again.
            EXPECT_FALSE(std::filesystem::exists(file)) << "moved, not copied";
        }
        ExpectPlayableAndSavesReadably(game.Data.Path());
    }
    // The mutations reach both roads: documents the reader refuses and documents it mends.
    EXPECT_GT(unreadable, 30);
    // Together with the line above, this asks for 31 to 269 refusals in 300 rounds, so neither
    // road may dwindle to a few cases.
    EXPECT_LT(unreadable, 270);
}

} // namespace
