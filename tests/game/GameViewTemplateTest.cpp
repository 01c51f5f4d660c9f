// The shipped main screen and skin entry templates: their roots hold the right components, the main screen
// stretches over the UI root, and each bound list is in exactly the order the code reads it, with the kind
// of control each position must hold, and as the naming rule gives it today.

#include "GameTestWorld.h"

#include "engine/ui/UiComponents.h"
#include "game/ui/TemplateBinder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using game::TemplateBinder;
using Lines = std::vector<std::string>;

namespace {

// Reads from the source tree, not the test's temporary asset root, so the real templates are
// checked. If the file cannot be opened the buffer stays empty and parse throws, which fails the
// test.
nlohmann::ordered_json ReadTemplate(const std::string& name) {
    std::ifstream in(std::string(GRIDMILL_SOURCE_DIR) + "/assets/UI/" + name + ".json", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return nlohmann::ordered_json::parse(buffer.str());
}

// "m_Btn_Setting Button": the field a position is read into, and the kind of control it holds.
Lines Stored(const nlohmann::ordered_json& description) {
    Lines out;
    // This takes the list saved in the template as it stands; only Bind, used in the last test,
    // works it out afresh.
    for (const TemplateBinder::Binding& b : TemplateBinder::Stored(description)) {
        out.push_back(b.Field + " " + b.Type);
    }
    return out;
}

// The five controls of an upgrade row, in their order.
void AddRow(Lines& out, const std::string& kind) {
    // The kind is appended to each prefix, so "Oil" gives "m_Btn_Oil Button" first and
    // "m_Trans_BlockOil Transform" third.
    for (const char* control : {"m_Btn_", "m_Txt_", "m_Trans_Block", "m_Trans_Ad", "m_Txt_Ad"}) {
        std::string prefix = control;
        std::string type = prefix == "m_Btn_" ? "Button" : prefix.starts_with("m_Txt") ? "Text" : "Transform";
        out.push_back(prefix + kind + " " + type);
    }
}

// Builds the expected list in reading order: 13 leading entries, four rows of five, one panel,
// three rows of five and 7 closing entries, 56 in all. Positions matter, so a new control has to
// be inserted here at the same place as in the template.
Lines MainScreenList() {
    Lines out{"m_Btn_Setting Button",          "m_Txt_Money Text",       "m_Btn_Back Button",
              "m_Trans_ProgressBg Transform",  "m_SLImg_Progress Image", "m_Txt_Level Text",
              "m_Trans_FuelBg Transform",      "m_Trans_Fuel Transform", "m_Trans_FuelTip Transform",
              "m_Btn_Upgrades Button",         "m_Btn_Skins Button",     "m_Btn_Play Button",
              "m_Trans_LevelUpgrade Transform"};
    for (const char* kind : {"Length", "Oil", "Power", "Size"}) {
        AddRow(out, kind);
    }
    out.push_back("m_Trans_GameUpgrade Transform");
    for (const char* kind : {"Treadmill", "Fuil", "Multiplier"}) {
        AddRow(out, kind);
    }
    for (const char* entry : {"m_Btn_GameUpgradeClose Button", "m_Trans_Skin Transform",
                              "m_Trans_SkinPoint Transform", "m_Btn_SkinClose Button",
                              "m_Txt_GoldCreate Text", "m_Btn_AdGoldMore Button", "m_Txt_AdGoldMore Text"}) {
        out.push_back(entry);
    }
    return out;
}

Lines ComponentsOnRoot(const nlohmann::ordered_json& description) {
    Lines types;
    for (const auto& component : description["components"]) {
        types.push_back(component["type"]);
    }
    return types;
}

class GameViewTemplateTest : public game_tests::GameTestWorld {
protected:
    // The base class registers the game's component types; the UI ones are added before any
    // template is bound.
    GameViewTemplateTest() { engine::RegisterUiComponents(); }
};

TEST_F(GameViewTemplateTest, TheMainScreensListHoldsItsFiftySixControlsInTheOrderTheViewReadsThem) {
    nlohmann::ordered_json description = ReadTemplate("GameView");
    Lines expected = MainScreenList();
    // Guards the helper itself, stopping the test before a wrong expected list is compared.
    ASSERT_EQ(expected.size(), 56u);
    EXPECT_EQ(Stored(description), expected);
    EXPECT_EQ(ComponentsOnRoot(description), (Lines{"GameView", "ComponentAutoBindTool"}));
    // Anchors at (0, 0) and (1, 1) pin the root to opposite corners of its parent, so it follows
    // the parent's size.
    EXPECT_EQ(description["rect"]["anchorMin"], nlohmann::ordered_json::array({0, 0}));
    EXPECT_EQ(description["rect"]["anchorMax"], nlohmann::ordered_json::array({1, 1}));
    // Index 0 is the GameView component, as the component check above requires.
    EXPECT_EQ(description["components"][0]["GameSkinItem"], "UI/GameSkinItem");
}

TEST_F(GameViewTemplateTest, TheSkinEntrysListHoldsItsFourControlsAndItsRootTheButton) {
    nlohmann::ordered_json description = ReadTemplate("GameSkinItem");
    EXPECT_EQ(Stored(description),
              (Lines{"m_Img_Icon Image", "m_Txt_Money Text", "m_Trans_Ad Transform", "m_Txt_Ad Text"}));
    Lines root = ComponentsOnRoot(description);
    // Only presence is required here, in any order, unlike the main screen's exact list.
    for (const char* type : {"Button", "GameSkinItem", "ComponentAutoBindTool"}) {
        EXPECT_NE(std::find(root.begin(), root.end(), type), root.end()) << type;
    }
}

TEST_F(GameViewTemplateTest, BothListsAreUpToDateWithTheNamingRule) {
    for (const char* name : {"GameView", "GameSkinItem"}) {
        SCOPED_TRACE(name);
        nlohmann::ordered_json description = ReadTemplate(name);
        // The text round trip turns the ordered JSON into the type Bind accepts.
        TemplateBinder::Result bound = TemplateBinder::Bind(engine::Json::parse(description.dump()), name);
        EXPECT_EQ(bound.Problems, Lines{});
        // A control renamed or moved without saving the list again makes the two lists differ.
        EXPECT_EQ(bound.Bindings, TemplateBinder::Stored(description)) << "run tools/bind-templates on it";
    }
}

} // namespace
