/*
 * Checks how the player record is written to and read from its one file, byte for byte. Tests put
 * a document on disk with Store or let SaveData write it, run DataManager's Init through Load, and
 * compare the record's own document or the file's bytes with the expected text. They cover first
 * start, partly filled and damaged documents, and a save that fails midway. The record lives in
 * the DataManager singleton, so every Load in a test works on the same object.
 */
#include "GameTestWorld.h"

#include "game/core/NumberText.h"
#include "game/data/DataManager.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using game::BagDataCenter;
using game::DataManager;
using game::UpgradeType;
using testing_support::FileSizeLimit;
using testing_support::LogCapture;

namespace {

// The UTF-8 byte-order mark. Saved files begin with it, while a stored document is read with or
// without it.
const std::string Bom = "\xEF\xBB\xBF";
// The first-run record with FirstTime turned off, as saved. It is compared as raw bytes, so key
// order, the lack of spaces and "0.0" for the gold all matter.
const std::string FirstSave = Bom +
                              R"({"Gold":0.0,"Mission":1,"AllSkin":[1],"NowSkin":1,"FirstTime":false,)"
                              R"("GameTime":0,"UpgradeLevel":{},"Sound":true,"Music":true,"Vibrate":true,)"
                              R"("$type":"BagDataCenter"})";

class PlayerRecordTest : public game_tests::GameTestWorld {
protected:
    std::filesystem::path SaveFile() const { return Data.Path() / "BagDataCenter"; }
    // Binary mode keeps the bytes untranslated, so the comparison is exact. A file that cannot be
    // opened gives an empty string.
    std::string Stored() const {
        std::ifstream in(SaveFile(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Store(const std::string& document) const { Data.Write("BagDataCenter", document); }
    // Loads the record the way start-up does.
    BagDataCenter& Load() {
        // The returned reference is to the singleton's own record, so references taken from an
        // earlier Load see the newly read values too.
        DataManager::I().Init();
        return DataManager::I().DataCenter;
    }
};

TEST_F(PlayerRecordTest, AFirstStartHasTheFirstRunRecordAndTheFirstSaveWritesItExactly) {
    BagDataCenter& record = Load();
    EXPECT_EQ(record.Gold(), 0.0f);
    EXPECT_EQ(record.Mission, 1);
    EXPECT_EQ(record.AllSkin, std::vector<int>{1});
    EXPECT_EQ(record.NowSkin, 1);
    EXPECT_TRUE(record.FirstTime);
    EXPECT_EQ(record.GameTime, 0);
    EXPECT_TRUE(record.UpgradeLevel.empty());
    EXPECT_TRUE(record.Sound && record.Music && record.Vibrate);
    EXPECT_EQ(DataManager::I().GetLevel(UpgradeType::Length), 0);
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "loading alone saves nothing";

    record.FirstTime = false;
    record.SaveData();
    EXPECT_EQ(Stored(), FirstSave);
    // Counts the directory's entries; a temporary copy left beside the save would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Data.Path()), {}), 1)
        << "one file, no leftovers";
}

TEST_F(PlayerRecordTest, ARecordWithUpgradesSkinsAndFractionalGoldIsWrittenExactlyAndReadsBack) {
    BagDataCenter& record = Load();
    record.ChangeGold(12.5f);
    record.Mission = 4;
    record.AllSkin = {1, 3, 2};
    record.NowSkin = 3;
    record.FirstTime = false;
    record.GameTime = 7;
    // Entries go in as Treadmill, Length, Oil but are expected as Length, Oil, Treadmill: the
    // written order does not follow the order of insertion.
    record.UpgradeLevel[UpgradeType::Treadmill] = 1;
    record.UpgradeLevel[UpgradeType::Length] = 2;
    record.UpgradeLevel[UpgradeType::Oil] = 1;
    record.Music = false;
    record.SaveData();
    const std::string expected =
        Bom +
        R"({"Gold":12.5,"Mission":4,"AllSkin":[1,3,2],"NowSkin":3,"FirstTime":false,"GameTime":7,)"
        R"("UpgradeLevel":{"Length":2,"Oil":1,"Treadmill":1},"Sound":true,"Music":false,"Vibrate":true,)"
        R"("$type":"BagDataCenter"})";
    EXPECT_EQ(Stored(), expected);

    // Wipes the values in memory, so what the next Load shows can only have come from the file.
    record = BagDataCenter();
    EXPECT_EQ(Load().ToDocument(), expected);
    EXPECT_EQ(DataManager::I().GetLevel(UpgradeType::Length), 2);
}

TEST(SaveNumberTextTest, GoldHasSevenSignificantDigitsAndAlwaysReadsAsAFloat) {
    // Rounding happens at the seventh significant digit: 123.456789 becomes 123.4568, and
    // 1234567.8 becomes 1234568 and then gains ".0" to stay a float. The value 0.00001 needs no
    // ".0", since its exponent already marks it as one.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},          {25.0f, "25.0"},           {12.5f, "12.5"},
        {0.1f, "0.1"},          {1.0f / 3, "0.3333333"},   {123.456789f, "123.4568"},
        {9999999, "9999999.0"}, {1234567.8f, "1234568.0"}, {0.00001f, "1E-05"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(game::SevenDigitFloatText(value), text) << value;
    }
}

struct ReadCase {
    const char* name;
    std::string stored;
    std::string expected;
    // Null means that the load must log nothing at all.
    const char* warning = nullptr;
};

TEST_F(PlayerRecordTest, StoredDocumentsReadOverTheFirstRunRecord) {
    // Builds a whole expected document from the parts that vary: the gold text, the run of keys
    // from Mission to GameTime, and the upgrade levels. The three switches stay true because no
    // case stores them.
    auto record = [](const std::string& gold, const std::string& middle, const std::string& levels = "{}") {
        return Bom + R"({"Gold":)" + gold + "," + middle + R"(,"UpgradeLevel":)" + levels +
               R"(,"Sound":true,"Music":true,"Vibrate":true,"$type":"BagDataCenter"})";
    };
    const std::string firstRun = R"("Mission":1,"AllSkin":[1],"NowSkin":1,"FirstTime":true,"GameTime":0)";
    // Keys absent from a stored document keep their first-run values. Skins are laid over the
    // first-run list [1] by position: [] leaves the 1, [3] replaces it, and [1,4,2] replaces it
    // and adds two more.
    const ReadCase cases[] = {
        {"no UpgradeLevel",
         R"({"Gold":7,"Mission":2,"AllSkin":[1],"NowSkin":1,"FirstTime":false,"GameTime":3})",
         record("7.0", R"("Mission":2,"AllSkin":[1],"NowSkin":1,"FirstTime":false,"GameTime":3)")},
        {"skins kept in order", R"({"AllSkin":[1,4,2]})",
         record("0.0", R"("Mission":1,"AllSkin":[1,4,2],"NowSkin":1,"FirstTime":true,"GameTime":0)")},
        {"no skins stored keeps the first-run skin", R"({"AllSkin":[]})", record("0.0", firstRun)},
        {"skins overwrite position by position", R"({"AllSkin":[3]})",
         record("0.0", R"("Mission":1,"AllSkin":[3],"NowSkin":1,"FirstTime":true,"GameTime":0)")},
        {"byte-order mark and numbers with a decimal point",
         Bom + R"({"Mission":3.0,"GameTime":2.0,"Gold":25,"UpgradeLevel":{"Treadmill":2.0,"Length":1}})",
         record("25.0", R"("Mission":3,"AllSkin":[1],"NowSkin":1,"FirstTime":true,"GameTime":2)",
                R"({"Length":1,"Treadmill":2})")},
        {"unknown and differently cased keys are ignored",
         R"({"mission":5,"Extra":[1],"$type":"X","NowSkin":2})",
         record("0.0", R"("Mission":1,"AllSkin":[1],"NowSkin":2,"FirstTime":true,"GameTime":0)")},
        {"an upgrade of another version costs only its entry", R"({"UpgradeLevel":{"Turbo":3,"Oil":2}})",
         record("0.0", firstRun, R"({"Oil":2})"), "BagDataCenter: unknown upgrade \"Turbo\" ignored"},
    };
    // The cases share one record, so each also proves that nothing carries over: the first leaves
    // Mission at 2, and the second must show 1 again.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        LogCapture log;
        EXPECT_EQ(Load().ToDocument(), c.expected);
        EXPECT_EQ(log.Lines, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

TEST_F(PlayerRecordTest, ADamagedDocumentIsLoggedGivesTheFirstRunRecordAndIsOverwrittenByTheNextSave) {
    const std::string prefix = "BagDataCenter: the saved record cannot be read, starting from a new one: ";
    // An empty reason marks text that is not JSON at all, where only the prefix of the message is
    // checked. An empty file counts as damaged, not as a first start. 3000000000 is a whole number
    // but exceeds the 32-bit maximum of 2147483647.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"Gold":)", ""},
        {"", ""},
        {"[1,2]", "the document is not a JSON object"},
        {R"({"Mission":7,"Sound":"yes"})", R"("Sound" is not true or false)"},
        {R"({"Mission":2.5})", R"("Mission" is not a 32-bit integer)"},
        {R"({"GameTime":3000000000})", R"("GameTime" is not a 32-bit integer)"},
        {R"({"AllSkin":[4,"x"]})", R"("AllSkin" is not a 32-bit integer)"},
        {R"({"UpgradeLevel":[1]})", R"("UpgradeLevel" is not an object)"},
        {R"({"Gold":"lots"})", R"("Gold" is not a number)"},
    };
    const std::string firstRun = BagDataCenter().ToDocument();
    for (const auto& [stored, reason] : cases) {
        SCOPED_TRACE(stored);
        Store(stored);
        LogCapture log;
        BagDataCenter& record = Load();
        // Matters most for cases such as Mission 7 with a bad Sound: the valid 7 must not survive
        // the failure.
        EXPECT_EQ(record.ToDocument(), firstRun) << "not a half-read record";
        // The first line gives the reason and the second tells where the unreadable file was kept.
        // The assertion also guards the indexing below.
        ASSERT_EQ(log.Lines.size(), 2u);
        EXPECT_TRUE(log.Lines[1].starts_with("BagDataCenter: the unreadable file is kept as "))
            << log.Lines[1];
        if (reason.empty()) {
            EXPECT_TRUE(log.Lines[0].starts_with(prefix)) << log.Lines[0];
        } else {
            EXPECT_EQ(log.Lines[0], prefix + reason);
        }
    }
    // Continues from the last damaged case: the fallback record can be saved normally, and the
    // file it writes loads without a log line.
    BagDataCenter& record = DataManager::I().DataCenter;
    record.FirstTime = false;
    record.SaveData();
    EXPECT_EQ(Stored(), FirstSave);
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Lines.empty());
}

TEST_F(PlayerRecordTest, ASaveCutOffPartWayLeavesThePreviousFileWhole) {
    BagDataCenter& record = Load();
    record.FirstTime = false;
    record.SaveData();
    ASSERT_EQ(Stored(), FirstSave);

    record.ChangeGold(40);
    record.Mission = 2;
    {
        LogCapture log;
        // The document is longer than 16 bytes, so the write is sure to fail partway. The limit
        // ends with this block, which lets the later save succeed.
        FileSizeLimit limit(16);
        record.SaveData();
        EXPECT_EQ(log.Lines, std::vector<std::string>{"SaveStore: saving " + SaveFile().string() +
                                                      " failed: File too large"});
    }
    EXPECT_EQ(Stored(), FirstSave);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Data.Path()), {}), 1)
        << "the cut-off copy is gone";
    EXPECT_EQ(record.Gold(), 40.0f) << "play goes on with the record in memory";

    record.SaveData();
    EXPECT_EQ(Load().Mission, 2) << "the next save point writes it";
}

} // namespace
