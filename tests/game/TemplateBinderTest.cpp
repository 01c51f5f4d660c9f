/*
 * Checks the rule that turns node names in a view template into a list of bound controls, and the
 * way that list is stored and read back. Bind works out bindings and problems from a template,
 * Store writes the bindings into the template's JSON, and Stored reads them out again. One test
 * carries a stored list through a real template load, because the game fetches controls by index
 * from it. The last test applies the rule to the shipped templates.
 */
#include "GameTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/TemplateBinder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using game::TemplateBinder;
using Binding = TemplateBinder::Binding;
using Lines = std::vector<std::string>;

namespace {

// A small view with every shape of binding: a root-level button, a text inside a panel, two prefixes on one
// node, a plain node, a rectangle, a progress bar and a node with no prefix.
constexpr const char* ShopView = R"({"name":"ShopView","rect":{},"components":[{"type":"Image"}],"children":[
    {"name":"Btn_Buy","rect":{},"components":[{"type":"Image"},{"type":"Button"}]},
    {"name":"Panel","rect":{},"children":[
        {"name":"Txt_Price","rect":{},"components":[{"type":"Text"}]},
        {"name":"Btn_Img_Icon","rect":{},"components":[{"type":"Image"},{"type":"Button"}]}]},
    {"name":"Trans_Tip","rect":{}},
    {"name":"SLImg_Bar","rect":{},"components":[{"type":"Image"}]},
    {"name":"Label","rect":{},"components":[{"type":"Text"}]}]})";

class TemplateBinderTest : public game_tests::GameTestWorld {
protected:
    TemplateBinderTest() { engine::RegisterUiComponents(); }
    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
};

TEST_F(TemplateBinderTest, NodesAreBoundDepthFirstInChildOrderOncePerPrefix) {
    TemplateBinder::Result result = TemplateBinder::Bind(engine::Json::parse(ShopView), "UI/ShopView");
    // Each entry is path, type and field. Paths start below the root. A field keeps one prefix and
    // the last part of the name, so Btn_Img_Icon gives m_Btn_Icon and m_Img_Icon in the order of
    // its prefixes. Panel and Label have no prefix and are left out, though Panel's children are
    // still visited.
    const std::vector<Binding> expected{
        {"Btn_Buy", "Button", "m_Btn_Buy"},
        {"Panel/Txt_Price", "Text", "m_Txt_Price"},
        {"Panel/Btn_Img_Icon", "Button", "m_Btn_Icon"},
        {"Panel/Btn_Img_Icon", "Image", "m_Img_Icon"},
        {"Trans_Tip", "Transform", "m_Trans_Tip"},
        {"SLImg_Bar", "Image", "m_SLImg_Bar"},
    };
    EXPECT_EQ(result.Bindings, expected);
    EXPECT_TRUE(result.Problems.empty());
    // Bind builds a temporary copy of the template to look for controls; one left in staging would
    // pile up with each call.
    EXPECT_TRUE(World.Staging().Children().empty()) << "the copy the rule looked at is gone";
}

TEST_F(TemplateBinderTest, TheStoredListIsWhatTheGameReadsBackWithoutTheRule) {
    // Ordered JSON is needed here: the library's default object type sorts its keys, and storing a
    // list would then reshuffle the whole template file.
    nlohmann::ordered_json edited = nlohmann::ordered_json::parse(ShopView);
    TemplateBinder::Store(edited,
                          TemplateBinder::Bind(engine::Json::parse(ShopView), "UI/ShopView").Bindings);
    std::vector<std::string> keys;
    for (const auto& [key, value] : edited.items()) {
        keys.push_back(key);
    }
    // The list goes into the existing "components" array, so no new top-level member appears.
    EXPECT_EQ(keys, (Lines{"name", "rect", "components", "children"})) << "members keep their order";
    EXPECT_EQ(edited["components"][0]["type"], "Image") << "other components are left alone";
    EXPECT_EQ(TemplateBinder::Stored(edited).size(), 6u);

    // From here the edited text takes the game's own route: written as a resource, loaded,
    // instantiated and read through the component.
    Assets.Write("UI/ShopView.json", edited.dump(1));
    auto copy = engine::Resources::Load<engine::ObjectTemplate>("UI/ShopView")->Instantiate();
    auto* list = copy->GetComponent<game::ComponentAutoBindTool>();
    ASSERT_NE(list, nullptr);
    // The index is the position in the stored list. Btn_Img_Icon fills positions 2 and 3, its
    // Button and then its Image, so Trans_Tip is at 4 and SLImg_Bar at 5.
    EXPECT_EQ(list->GetBindComponent<engine::Button>(0)->Name(), "Btn_Buy");
    EXPECT_EQ(list->GetBindComponent<engine::Text>(1)->Name(), "Txt_Price");
    EXPECT_EQ(list->GetBindComponent<engine::Image>(3)->Name(), "Btn_Img_Icon");
    // The list stores this one as "Transform", yet it can be fetched as the RectTransform that a
    // UI node carries.
    EXPECT_EQ(list->GetBindComponent<engine::RectTransform>(4)->Name(), "Trans_Tip");
    EXPECT_NE(list->GetBindComponent<engine::Image>(5), nullptr);

    // Storing one binding over six must leave one. The component count of 2 below is the Image and
    // the single list, so the old list was replaced and no second one added.
    TemplateBinder::Store(edited, {{"Btn_Buy", "Button", "m_Btn_Buy"}});
    EXPECT_EQ(TemplateBinder::Stored(edited), (std::vector<Binding>{{"Btn_Buy", "Button", "m_Btn_Buy"}}))
        << "binding again replaces the list";
    EXPECT_EQ(edited["components"].size(), 2u);
}

TEST_F(TemplateBinderTest, BadNamesMissingControlsAndAmbiguousPathsAreProblems) {
    TemplateBinder::Result result =
        TemplateBinder::Bind(engine::Json::parse(R"({"name":"Bad","rect":{},"children":[
        {"name":"Foo_Bar","rect":{}},
        {"name":"Btn_Plain","rect":{},"components":[{"type":"Image"}]},
        {"name":"Txt_Same","rect":{},"components":[{"type":"Text"}]},
        {"name":"Txt_Same","rect":{},"components":[{"type":"Text"}]},
        {"name":"Slider_Volume","rect":{}}]})"),
                             "UI/Bad");
    // Problems come in child order and each starts with the name passed to Bind. Foo_Bar has a
    // prefix the rule does not know, Btn_Plain has an Image but no Button, and the two Txt_Same
    // nodes share a path, which is reported once for the pair.
    const Lines expected{
        "UI/Bad: Foo_Bar的命名中Foo不存在对应的组件类型，绑定失败",
        "UI/Bad: \"Btn_Plain\" is bound as Button but has no such control",
        "UI/Bad: \"Txt_Same\" names more than one node",
        "UI/Bad: \"Slider_Volume\" is bound as Slider but has no such control",
    };
    EXPECT_EQ(result.Problems, expected);
}

// Every view template the game ships must hold exactly the list the rule gives; run
// bind-templates on a template after changing it.
TEST_F(TemplateBinderTest, EveryShippedViewTemplateIsBound) {
    std::filesystem::path folder = std::filesystem::path(GRIDMILL_SOURCE_DIR) / "assets" / "UI";
    // Without the folder the test is reported as skipped, so a checkout without templates does not
    // count as a pass.
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no view templates yet";
    }
    // Points resource loading at the shipped assets instead of the test's own folder, since Bind
    // builds copies of templates that may refer to other resources there.
    engine::Resources::SetRoot(folder.parent_path());
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        // Names the template in each failure below, as one test covers the whole folder.
        SCOPED_TRACE(entry.path().string());
        std::string text = ReadFile(entry.path());
        TemplateBinder::Result result =
            TemplateBinder::Bind(engine::Json::parse(text), entry.path().string());
        // Checked apart from the list, because a template could store exactly what the rule gives
        // and still have a name the rule cannot bind.
        EXPECT_EQ(result.Problems, Lines{});
        EXPECT_EQ(TemplateBinder::Stored(nlohmann::ordered_json::parse(text)), result.Bindings);
    }
}

} // namespace
