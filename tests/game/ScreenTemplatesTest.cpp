// The shipped templates of the finish, level-complete, settings, skin-unlocked and offline screens: each
// root holds its view and the bound list, stretches over the UI root, and its list is in exactly the order
// the view reads it and as the naming rule gives it today.

#include "GameTestWorld.h"

#include "engine/ui/UiComponents.h"
#include "game/ui/TemplateBinder.h"

#include <fstream>
#include <sstream>

using game::TemplateBinder;
using Lines = std::vector<std::string>;

namespace {

// One shipped template and what its test expects. The view string serves as the file name under
// assets/UI, as the root's name and as the type of the root's first component, so those three must
// stay equal. The fields are compared in order, because a view fetches its controls by position in
// the list. An empty list still calls for a ComponentAutoBindTool on the root.
struct ScreenCase {
    const char* view;
    Lines fields;
};

const ScreenCase Screens[] = {
    {"FinishView", {"m_Txt_Money", "m_Btn_AdMore", "m_Btn_FillTank", "m_Btn_Close"}},
    {"LevelFinishView", {}},
    {"SettingView",
     {"m_Btn_Music", "m_Trans_Music", "m_Btn_Sound", "m_Trans_Sound", "m_Btn_Vibrate", "m_Trans_Vibrate",
      "m_Btn_PrivacyPolicy", "m_Btn_UserAgreement", "m_Btn_Close"}},
    {"SkinBuyView", {"m_Img_Icon", "m_Btn_Select"}},
    {"OnlineView", {}},
};

class ScreenTemplatesTest : public game_tests::GameTestWorld {
protected:
    ScreenTemplatesTest() { engine::RegisterUiComponents(); }
    // Parses into ordered JSON so that members keep the order of the file. A missing file gives
    // empty text, which the parser rejects by throwing, so the test fails instead of passing on
    // nothing.
    static nlohmann::ordered_json Read(const std::string& view) {
        std::ifstream in(std::string(GRIDMILL_SOURCE_DIR) + "/assets/UI/" + view + ".json", std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return nlohmann::ordered_json::parse(buffer.str());
    }
    static Lines TypesOnRoot(const nlohmann::ordered_json& description) {
        Lines types;
        for (const auto& component : description["components"]) {
            types.push_back(component["type"]);
        }
        return types;
    }
};

TEST_F(ScreenTemplatesTest, EachRootStretchesAndHoldsItsViewAndItsBoundList) {
    for (const ScreenCase& screen : Screens) {
        SCOPED_TRACE(screen.view);
        nlohmann::ordered_json description = Read(screen.view);
        EXPECT_EQ(description["name"], screen.view);
        // The whole list is compared, so an extra component on the root or a swapped pair fails as
        // well as a missing one.
        EXPECT_EQ(TypesOnRoot(description), (Lines{screen.view, "ComponentAutoBindTool"}));
        const auto& rect = description["rect"];
        EXPECT_EQ(rect["anchorMin"], nlohmann::ordered_json::array({0, 0}));
        EXPECT_EQ(rect["anchorMax"], nlohmann::ordered_json::array({1, 1}));
    }
}

TEST_F(ScreenTemplatesTest, EachBoundListIsInTheViewsOrderAndUpToDateWithTheNamingRule) {
    for (const ScreenCase& screen : Screens) {
        SCOPED_TRACE(screen.view);
        nlohmann::ordered_json description = Read(screen.view);
        // Two independent checks follow: the stored fields against the table above, then the
        // stored bindings against a fresh run of the naming rule. The first catches a rename or
        // reorder that the view does not know of, the second a template edited without binding it
        // again.
        std::vector<TemplateBinder::Binding> stored = TemplateBinder::Stored(description);
        Lines fields;
        for (const TemplateBinder::Binding& binding : stored) {
            fields.push_back(binding.Field);
        }
        EXPECT_EQ(fields, screen.fields);
        TemplateBinder::Result bound =
            TemplateBinder::Bind(engine::Json::parse(description.dump()), screen.view);
        EXPECT_EQ(bound.Problems, Lines{});
        EXPECT_EQ(bound.Bindings, stored) << "run tools/bind-templates on the template";
    }
}

} // namespace
