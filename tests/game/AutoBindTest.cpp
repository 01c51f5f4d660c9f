/*
 * Exercises automatic control binding from both ends: the rule that turns a node's name into field
 * names and component kinds, and the stored list that turns paths and kinds into components
 * fetched by position. The rule first runs alone on bare nodes, then the kinds it names are passed
 * to FindKind, so the two ends are shown to share one set of kind names. The list tests build a
 * view from JSON and read its entries back by index. Log text counts as part of the result, so a
 * LogCapture has to be open before the step that is expected to log.
 */
#include "GameTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/DefaultAutoBindRuleHelper.h"
#include "support/LogCapture.h"

using game::ComponentAutoBindTool;
using testing_support::LogCapture;
using Texts = std::vector<std::string>;

namespace {

// The cases compare whole log lines, so this text must match the rule's own message character for
// character.
std::string Unknown(const std::string& name, const std::string& part) {
    return name + "的命名中" + part + "不存在对应的组件类型，绑定失败";
}

// The last piece after an underscore is the field's suffix and each piece before it is a prefix:
// Btn_Img_Icon gives Btn_Icon with Button, then Img_Icon with Image. An unknown prefix ends the
// rule with false but does not undo earlier bindings, so Btn_Foo_Music still leaves Btn_Music
// behind. A name without an underscore is refused silently, and prefixes are case-sensitive.
TEST(DefaultAutoBindRuleHelperTest, EveryPrefixBindsOnceAndTheFirstUnknownPartStopsTheRule) {
    struct Case {
        std::string name;
        bool valid;
        // The first two lists run in parallel: the kind at a position belongs to the field at the
        // same position.
        Texts fields, kinds, log;
    };
    const Case cases[] = {
        {"Music", false, {}, {}, {}},
        {"Btn_Music", true, {"Btn_Music"}, {"Button"}, {}},
        {"Btn_Img_Icon", true, {"Btn_Icon", "Img_Icon"}, {"Button", "Image"}, {}},
        {"Trans_FuelTip", true, {"Trans_FuelTip"}, {"Transform"}, {}},
        {"SLImg_Progress", true, {"SLImg_Progress"}, {"Image"}, {}},
        {"Txt_Money", true, {"Txt_Money"}, {"Text"}, {}},
        {"Foo_Music", false, {}, {}, {Unknown("Foo_Music", "Foo")}},
        {"Btn_Foo_Music", false, {"Btn_Music"}, {"Button"}, {Unknown("Btn_Foo_Music", "Foo")}},
        {"btn_Music", false, {}, {}, {Unknown("btn_Music", "btn")}},
        {"Btn_", true, {"Btn_"}, {"Button"}, {}},
        {"Btn__Music", false, {"Btn_Music"}, {"Button"}, {Unknown("Btn__Music", "")}},
        {"_Music", false, {}, {}, {Unknown("_Music", "")}},
        {"ISRect_List", false, {}, {}, {Unknown("ISRect_List", "ISRect")}},
    };
    game::DefaultAutoBindRuleHelper rule;
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* node = engine::GameObject::CreateUI(c.name);
        // One entry is put in beforehand so that a rule that cleared or overwrote its output lists
        // would fail.
        Texts fields{"earlier"}, kinds{"Earlier"};
        // Opened anew in each round, so a line logged for one name is not counted against the
        // next.
        LogCapture log;
        EXPECT_EQ(rule.IsValidBind(node->GetTransform(), fields, kinds), c.valid);
        Texts expectedFields{"earlier"}, expectedKinds{"Earlier"};
        expectedFields.insert(expectedFields.end(), c.fields.begin(), c.fields.end());
        expectedKinds.insert(expectedKinds.end(), c.kinds.begin(), c.kinds.end());
        EXPECT_EQ(fields, expectedFields) << "appended after what the lists held";
        EXPECT_EQ(kinds, expectedKinds);
        EXPECT_EQ(log.Lines, c.log);
    }
}

class PrefixKindTest : public game_tests::GameTestWorld {
protected:
    PrefixKindTest() { engine::RegisterUiComponents(); }
};

// The rule's kinds are what the game finds controls by at run time; a kind the finder does not know would
// leave a view's field empty.
TEST_F(PrefixKindTest, ThePrefixesTheViewsUseNameKindsTheBindListCanFind) {
    // One node carries all the controls, so a prefix can reach the right one by kind alone.
    engine::GameObject* node = Build("Node", R"({"name":"Node","rect":{},"components":[
        {"type":"Button"},{"type":"Image"},{"type":"Text"},{"type":"CanvasGroup"}]})");
    game::DefaultAutoBindRuleHelper rule;
    // Img and SLImg share the Image, and Trans and Rect both lead to the node's own transform. The
    // pointers come from the engine's lookup, so FindKind must return the very same object and not
    // merely one of the right type.
    const std::pair<const char*, const engine::Component*> expected[] = {
        {"Btn", node->GetComponent<engine::Button>()},
        {"Txt", node->GetComponent<engine::Text>()},
        {"Img", node->GetComponent<engine::Image>()},
        {"SLImg", node->GetComponent<engine::Image>()},
        {"Trans", &node->GetTransform()},
        {"Rect", &node->GetTransform()},
        {"Group", node->GetComponent<engine::CanvasGroup>()},
    };
    for (const auto& [prefix, control] : expected) {
        SCOPED_TRACE(prefix);
        // Stops here for a missing prefix, because at() below would throw.
        ASSERT_TRUE(rule.Prefixes().count(prefix));
        EXPECT_EQ(ComponentAutoBindTool::FindKind(*node, rule.Prefixes().at(prefix)), control);
    }
}

// The tests' indexes follow the order of m_BindComs here: 0 is the button, 1 the tip's transform,
// 2 the text nested under Panel and 3 the view's own rectangle. Reordering or inserting entries
// shifts the positions the tests ask for.
class BindListTest : public game_tests::GameTestWorld {
protected:
    BindListTest() {
        engine::RegisterUiComponents();
        View = Build("View",
                     R"({"name":"View","rect":{},"components":[{"type":"ComponentAutoBindTool","m_BindComs":[
            {"path":"Btn_Play","type":"Button"},{"path":"Trans_Tip","type":"Transform"},
            {"path":"Panel/Txt_Money","type":"Text"},{"path":"","type":"RectTransform"}]}],
            "children":[
              {"name":"Btn_Play","rect":{},"components":[{"type":"Image"},{"type":"Button"}]},
              {"name":"Trans_Tip","rect":{}},
              {"name":"Panel","rect":{},"children":[{"name":"Txt_Money","rect":{},"components":[{"type":"Text"}]}]}
            ]})");
        Tool = View->GetComponent<ComponentAutoBindTool>();
    }
    engine::GameObject* View;
    ComponentAutoBindTool* Tool;
};

TEST_F(BindListTest, EntriesAreFetchedByPositionAsTheirKindOrAKindTheyDeriveFrom) {
    ASSERT_NE(Tool, nullptr);
    LogCapture log;
    engine::Button* play = Tool->GetBindComponent<engine::Button>(0);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Name(), "Btn_Play");
    EXPECT_EQ(Tool->GetBindComponent<engine::RectTransform>(1), View->GetTransform().Find("Trans_Tip"))
        << "a UI node's transform is its rectangle node";
    engine::Graphic* money = Tool->GetBindComponent<engine::Graphic>(2);
    ASSERT_NE(money, nullptr);
    // The pointer was fetched as the base type Graphic, so the cast shows that the object behind
    // it is the Text.
    EXPECT_NE(dynamic_cast<engine::Text*>(money), nullptr);
    EXPECT_EQ(Tool->GetBindComponent<engine::RectTransform>(3), View->GetRectTransform());
    EXPECT_TRUE(log.Lines.empty());
}

// Valid positions are 0 to 3, so 4 is the first one past the end. Position 0 is refused as an
// Image although its node does carry one: the entry stands for the bound Button, and the node is
// not searched again.
TEST_F(BindListTest, APositionPastTheEndOrOfAnotherKindLogsAndGivesNone) {
    struct Case {
        int index;
        bool askImage;
        const char* line;
    };
    const Case cases[] = {{4, false, "索引无效"},
                          {100, false, "索引无效"},
                          {-1, false, "索引无效"},
                          {0, true, "类型无效"},
                          {2, true, "类型无效"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        LogCapture log;
        // The component type is a template argument and cannot be picked at run time, so both
        // calls are reduced to a bool.
        bool none = c.askImage ? Tool->GetBindComponent<engine::Image>(c.index) == nullptr
                               : Tool->GetBindComponent<engine::Button>(c.index) == nullptr;
        EXPECT_TRUE(none);
        EXPECT_EQ(log.Lines, Texts{c.line});
    }
}

TEST_F(BindListTest, ADestroyedControlIsOfNoKind) {
    // This removes the Button component and not its node. The flush completes the removal before
    // the lookup; the entry itself stays in the list, which is why the type message is expected
    // and not the index one.
    engine::GameObject::Destroy(Tool->GetBindComponent<engine::Button>(0));
    World.FlushDestroyed();
    LogCapture log;
    EXPECT_EQ(Tool->GetBindComponent<engine::Button>(0), nullptr);
    EXPECT_EQ(log.Lines, Texts{"类型无效"});
}

TEST_F(BindListTest, AnEntryThatCannotBeFoundKeepsItsPlaceSoLaterPositionsHold) {
    // Opened before Build because the missing entries are reported while the view is being built.
    // Entry 0 names a node that does not exist and entry 1 a node without a Button; both give the
    // same kind of line.
    LogCapture log;
    engine::GameObject* view = Build("Broken", R"({"name":"Broken","rect":{},"components":[
        {"type":"ComponentAutoBindTool","m_BindComs":[
            {"path":"Gone","type":"Button"},{"path":"Txt_A","type":"Button"},{"path":"Txt_A","type":"Text"}]}],
        "children":[{"name":"Txt_A","rect":{},"components":[{"type":"Text"}]}]})");
    auto* tool = view->GetComponent<ComponentAutoBindTool>();
    ASSERT_EQ(tool->m_BindComs.size(), 3u);
    EXPECT_EQ(log.Lines, (Texts{R"(Prefabs/Broken: bound component 0 (Button at "Gone") is missing)",
                                R"(Prefabs/Broken: bound component 1 (Button at "Txt_A") is missing)"}));
    EXPECT_NE(tool->GetBindComponent<engine::Text>(2), nullptr);
}

} // namespace
