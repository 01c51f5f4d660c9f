/*
 * Drives UIManager through opening, closing and refreshing views and checks what each view hears
 * and in what state. The fixture builds a UI root with the manager on it, writes templates whose
 * root holds a ProbeView, and installs a network answer that counts its calls. Each ProbeView
 * writes to one shared journal, so the order of events across several views can be compared as a
 * single list. Clicks pass through the event system and need a frame before their effect shows.
 */
#include "GameTestWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/NetworkStatus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIBtnScaleEffect.h"
#include "game/ui/UIManager.h"
#include "support/LogCapture.h"

using game::UIinfo;
using game::UIManager;
using game::UIName;
using Lines = std::vector<std::string>;

namespace {

// Global because the views are created from templates and have no link to the fixture. The fixture
// clears it at the start, and tests clear it again after their set-up steps.
Lines g_journal;

// Looks at the audio sources on the audio manager's object. A source may have no clip, so that is
// checked before its name is read.
bool ClickSoundPlaying() {
    for (engine::AudioSource* source :
         game::AudioManager::I().GetGameObject().GetComponents<engine::AudioSource>()) {
        if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == "UI_Btn") {
            return true;
        }
    }
    return false;
}

// Writes down every notification and click as the view sees it: whether it is shown at that moment, the
// payload, and whether the click sound is already playing.
struct ProbeView : game::AbstractUI {
    engine::Button* ButtonA = nullptr;
    void GetBindComponents(engine::GameObject& go) override {
        // Index 0 is Btn_A in the list that WriteView stores; the two must change together.
        ButtonA = go.GetComponent<game::ComponentAutoBindTool>()->GetBindComponent<engine::Button>(0);
        g_journal.push_back(Name() + " bound");
    }
    void Notif(UIinfo info, std::any data) override {
        std::string line = Name() + " " + std::to_string(static_cast<int>(info)) +
                           (GetGameObject().ActiveSelf() ? " shown" : " hidden");
        // The pointer form of any_cast gives null for an empty payload or another type, so the
        // gold part appears for a float and nothing else.
        if (const float* gold = std::any_cast<float>(&data)) {
            line += " gold " + std::to_string(*gold);
        }
        g_journal.push_back(line);
    }
    // Answers button A only, as views answer the buttons they know.
    void OnBtnClick(engine::Button* button) override {
        if (button == ButtonA) {
            g_journal.push_back(Name() + " click " + button->Name() +
                                (ClickSoundPlaying() ? " after sound" : ""));
        }
    }
};

constexpr int Open = static_cast<int>(UIinfo::OpenView);

class UIManagerTest : public game_tests::GameTestWorld {
protected:
    UIManagerTest() {
        g_journal.clear();
        engine::RegisterUiComponents();
        engine::ComponentRegistry::Add<ProbeView>("ProbeView");
        // Counting the calls lets tests tell an opening, which asks for the network, from
        // notifications that must not.
        engine::NetworkStatus::SetOverride([this] {
            ++NetworkQueries;
            return Online;
        });
        // A game manager that answers the network question but never starts the game.
        engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>()->SetEnabled(false);
        game::AudioManager& audio = game::AudioManager::I();
        // 8000 samples at 8000 per second on one channel make a click of one second, long enough
        // to be still playing after the frame that handles the click.
        audio.audioClipArray = {
            std::make_shared<engine::AudioClip>("UI_Btn", 8000, 1, std::vector<int16_t>(8000))};
        // Called by hand, since the start-up sequence that normally does it does not run in these
        // tests.
        audio.Init();

        Root = engine::GameObject::CreateUI("UIRoot");
        Root->AddComponent<engine::Canvas>();
        Root->AddComponent<UIManager>();
        // A child of the root that is not a view, there to show where such children end up once
        // views are sorted.
        engine::GameObject::CreateUI("Background", &Root->GetTransform());
        // SkinBuyView is left out on purpose: one test needs its template to be missing and
        // another writes a faulty one.
        for (UIName name : {UIName::GameView, UIName::FinishView, UIName::SettingView, UIName::OnlineView}) {
            WriteView(std::string(game::UINameText(name)));
        }
    }
    // The override captures this fixture and must not outlive it.
    ~UIManagerTest() override { engine::NetworkStatus::ClearOverride(); }

    // A view stretched over the root, authored with offsets and a scale that loading must undo, with two
    // buttons (the second carrying its own press effect) and a text in its bound list.
    void WriteView(const std::string& name) {
        // The positions in m_BindComs are the indices the views use: 0 Btn_A, 1 Txt_B, 2 Btn_C.
        // The buttons are centred at a quarter and three quarters of the width, so a click at the
        // centre of one does not reach the other.
        Assets.Write("UI/" + name + ".json", R"({"name":")" + name + R"(","scale":[2,2,2],
            "rect":{"anchorMin":[0,0],"anchorMax":[1,1],"offsetMin":[10,20],"offsetMax":[-30,-40]},
            "components":[{"type":"ProbeView"},{"type":"ComponentAutoBindTool","m_BindComs":[
              {"path":"Btn_A","type":"Button"},{"path":"Txt_B","type":"Text"},{"path":"Btn_C","type":"Button"}]}],
            "children":[
              {"name":"Btn_A","rect":{"anchorMin":[0.25,0.5],"anchorMax":[0.25,0.5],"sizeDelta":[200,200]},
               "components":[{"type":"Image"},{"type":"Button"}]},
              {"name":"Txt_B","rect":{},"components":[{"type":"Text"}]},
              {"name":"Btn_C","rect":{"anchorMin":[0.75,0.5],"anchorMax":[0.75,0.5],"sizeDelta":[200,200]},
               "components":[{"type":"Image"},{"type":"Button"},{"type":"UIBtnScaleEffect","downScale":0.5}]}]})");
    }
    // The order in the manager's own registry. RootChildren gives the order in the scene, which
    // decides drawing, and the two have to agree.
    std::vector<std::string> ViewOrder() const {
        std::vector<std::string> names;
        for (const engine::Handle<game::AbstractUI>& view : *UIManager::_allUI) {
            names.push_back(view->Name());
        }
        return names;
    }
    Lines RootChildren() const {
        Lines names;
        for (engine::Transform* child : Root->GetTransform().Children()) {
            names.push_back(child->GetGameObject().Name());
        }
        return names;
    }
    // The view must have been opened before, because the node found is used without a null check.
    // The click goes to the centre of the button through the event system, and the frame that
    // follows is what handles it.
    void Click(const char* view, const char* button) {
        engine::Transform* node = Root->GetTransform().Find(std::string(view) + "/" + button);
        World.System<engine::UiSystem>().Events().Click(*node->GetGameObject().GetRectTransform());
        World.RunHeadlessFrame();
    }

    bool Online = true;
    int NetworkQueries = 0;
    engine::GameObject* Root;
};

TEST_F(UIManagerTest, ViewsAreDrawnInNameOrderWhateverTheOrderTheyWereLoadedIn) {
    UIManager::Open(UIName::OnlineView);
    UIManager::Open(UIName::SettingView);
    UIManager::Open(UIName::GameView);
    // The order is that of the UIName values, not of the alphabet, which would put OnlineView
    // before SettingView. The views were opened in exactly the reverse order.
    EXPECT_EQ(ViewOrder(), (Lines{"GameView", "SettingView", "OnlineView"}));
    EXPECT_EQ(RootChildren(), (Lines{"Background", "GameView", "SettingView", "OnlineView"}))
        << "the last child draws on top; the root's other children end up beneath every view";
}

TEST_F(UIManagerTest, ALoadedViewCoversTheRootExactlyAndIsBoundBeforeItsFirstNotification) {
    // The payload has to be a float: the journal looks for that exact type, and a double would
    // leave no trace in it.
    UIManager::Open(UIName::FinishView, 12.5f);
    engine::Transform* node = Root->GetTransform().Find("FinishView");
    ASSERT_NE(node, nullptr);
    auto* rect = node->GetGameObject().GetRectTransform();
    // The template was authored with scale 2 and non-zero offsets, so these values show that
    // loading reset them.
    EXPECT_EQ(rect->LocalScale(), engine::Vec3::One());
    EXPECT_EQ(rect->OffsetMin(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->OffsetMax(), (engine::Vec2{0, 0}));
    EXPECT_EQ(node->GetGameObject().GetComponent<game::AbstractUI>()->UIName, UIName::FinishView);
    EXPECT_EQ(g_journal, (Lines{"FinishView bound", "FinishView 0 hidden gold 12.500000"}))
        << "the payload arrives untouched, while the new view is still hidden";
    EXPECT_TRUE(node->GetGameObject().ActiveSelf());
}

TEST_F(UIManagerTest, ANotificationForAViewNeverOpenedIsDroppedAndLoadsNothing) {
    for (UIinfo info : {UIinfo::CloseView, UIinfo::RefreshToken, UIinfo::RefreshBtn}) {
        UIManager::Notif(UIName::GameView, info);
    }
    UIManager::Close(UIName::GameView);
    EXPECT_TRUE(g_journal.empty());
    EXPECT_TRUE(UIManager::_allUI->empty());
    EXPECT_EQ(RootChildren(), Lines{"Background"});
    EXPECT_FALSE(UIManager::GetUIActive(UIName::GameView));
    // None of the dropped notifications was an opening, so the network question was not asked
    // either.
    EXPECT_EQ(NetworkQueries, 0);
    // Opening afterwards still loads and binds the view in the usual way, so the dropped
    // notifications left nothing behind.
    UIManager::Open(UIName::GameView);
    EXPECT_EQ(g_journal, (Lines{"GameView bound", "GameView 0 hidden"}));
}

TEST_F(UIManagerTest, CloseLetsTheViewHandleItWhileShownAndThenHidesIt) {
    UIManager::Open(UIName::SettingView);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::SettingView));
    g_journal.clear();
    UIManager::Close(UIName::SettingView);
    // The view hears of the close while it is still shown; were it hidden first, the line would
    // end in "hidden".
    EXPECT_EQ(g_journal, Lines{"SettingView 1 shown"});
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SettingView));
    UIManager::Open(UIName::SettingView);
    EXPECT_TRUE(UIManager::GetUIActive(UIName::SettingView));
    // The view's own flag stays on here, so the false result shows that the parents count as well.
    Root->SetActive(false);
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SettingView)) << "shown, but under a hidden root";
}

TEST_F(UIManagerTest, RefreshesLeaveVisibilityAloneAndNotifAllReachesHiddenViewsToo) {
    UIManager::Open(UIName::GameView);
    UIManager::Open(UIName::SettingView);
    UIManager::Close(UIName::SettingView);
    g_journal.clear();
    // The openings above have already asked for the network, so the count is compared with this
    // value and not with 0.
    int queries = NetworkQueries;
    UIManager::NotifAll(UIinfo::RefreshToken);
    UIManager::Notif(UIName::GameView, UIinfo::RefreshBtn);
    // NotifAll goes through the views in their sorted order and includes the closed SettingView,
    // whose line says hidden both before and after.
    EXPECT_EQ(g_journal, (Lines{"GameView 2 shown", "SettingView 2 hidden", "GameView 3 shown"}));
    EXPECT_FALSE(UIManager::GetUIActive(UIName::SettingView));
    EXPECT_EQ(NetworkQueries, queries);
}

TEST_F(UIManagerTest, OpeningAShownViewHandlesItAgainAndAsksForTheNetworkAgain) {
    Online = false;
    UIManager::Open(UIName::GameView);
    UIManager::Open(UIName::GameView);
    // One query for each opening of GameView. The OnlineView openings that follow from them add
    // none, or the count would be higher.
    EXPECT_EQ(NetworkQueries, 2);
    // The first opening loads GameView, notifies it while hidden, and then, being offline, does
    // the same for OnlineView. The second finds both loaded and shown, so nothing is bound again
    // and both lines say shown.
    const Lines expected{"GameView bound",      "GameView 0 hidden", "OnlineView bound",
                         "OnlineView 0 hidden", "GameView 0 shown",  "OnlineView 0 shown"};
    EXPECT_EQ(g_journal, expected) << "offline, every opening sends OnlineView its OpenView again";
    EXPECT_EQ(RootChildren().back(), "OnlineView");
}

TEST_F(UIManagerTest, OpeningTheOfflineScreenNeverAsksForTheNetwork) {
    Online = false;
    UIManager::Open(UIName::OnlineView);
    UIManager::Open(UIName::OnlineView);
    // If this screen asked too, being offline would make it open itself again from within its own
    // opening.
    EXPECT_EQ(NetworkQueries, 0);
    EXPECT_EQ(g_journal, (Lines{"OnlineView bound", "OnlineView 0 hidden", "OnlineView 0 shown"}));
}

TEST_F(UIManagerTest, EveryBoundButtonPlaysTheClickSoundBeforeTheViewHearsOfIt) {
    UIManager::Open(UIName::GameView);
    g_journal.clear();
    Click("GameView", "Btn_A");
    // The suffix is written from inside the view's click handler, so the sound had already been
    // started when the view was told.
    EXPECT_EQ(g_journal, Lines{"GameView click Btn_A after sound"});
    EXPECT_TRUE(ClickSoundPlaying());

    World.RunHeadlessFrame();
    // Lets the one-second click from Btn_A run out: 70 frames at 60 a second are about 1.17
    // seconds. Without the wait, the last check could be met by the first click's sound.
    for (int i = 0; i < 70; ++i) {
        World.RunHeadlessFrame();
    }
    ASSERT_FALSE(ClickSoundPlaying());
    Click("GameView", "Btn_C");
    // The one line is still that of Btn_A, as the journal was not cleared in between.
    EXPECT_EQ(g_journal.size(), 1u) << "the view ignores button C";
    EXPECT_TRUE(ClickSoundPlaying()) << "but the click is heard all the same";
}

TEST_F(UIManagerTest, BoundButtonsGetThePressEffectOnlyWhereTheyLackOne) {
    UIManager::Open(UIName::GameView);
    engine::Transform& view = *Root->GetTransform().Find("GameView");
    // Counting components tells an added effect from a doubled one. Btn_A had none and gets one,
    // Btn_C keeps the one from its template, and Txt_B gets none although it is in the bound list,
    // because it is not a button.
    EXPECT_EQ(view.Find("Btn_A")->GetGameObject().GetComponents<game::UIBtnScaleEffect>().size(), 1u);
    EXPECT_EQ(view.Find("Btn_C")->GetGameObject().GetComponents<game::UIBtnScaleEffect>().size(), 1u);
    EXPECT_TRUE(view.Find("Txt_B")->GetGameObject().GetComponents<game::UIBtnScaleEffect>().empty());
}

TEST_F(UIManagerTest, AMissingTemplateIsReportedAndNothingIsLoaded) {
    testing_support::LogCapture log;
    UIManager::Open(UIName::SkinBuyView);
    // The whole log is compared, so a second message would fail the test too.
    EXPECT_EQ(log.Lines, Lines{"UIManager: no view template at UI/SkinBuyView"});
    EXPECT_TRUE(UIManager::_allUI->empty());
    // The network question comes after a successful load, so a failed opening does not reach it.
    EXPECT_EQ(NetworkQueries, 0);
}

TEST_F(UIManagerTest, ATemplateWithoutAViewIsReportedAndLeavesNothingBehind) {
    // The root is a valid UI node but has no view component, so the template loads and is rejected
    // only after a copy has been made.
    Assets.Write("UI/SkinBuyView.json", R"({"name":"SkinBuyView","rect":{}})");
    testing_support::LogCapture log;
    UIManager::Open(UIName::SkinBuyView);
    // The rejected copy is destroyed with a delay; without this flush it would still be among the
    // world's objects below.
    World.FlushDestroyed();
    EXPECT_EQ(log.Lines, Lines{"UIManager: UI/SkinBuyView has no UI node with a view on its root"});
    for (const auto& object : World.Objects()) {
        EXPECT_NE(object->Name(), "SkinBuyView") << "not even hidden";
    }
    EXPECT_TRUE(UIManager::_allUI->empty());
}

TEST_F(UIManagerTest, WithoutARegistryEveryNotificationIsIgnored) {
    // The UIManager component sits on this root, so destroying it takes the registry away. Root
    // points to a dead object after the flush and must not be used in the rest of the test.
    engine::GameObject::Destroy(Root);
    World.FlushDestroyed();
    UIManager::Open(UIName::GameView);
    UIManager::NotifAll(UIinfo::RefreshToken);
    EXPECT_TRUE(g_journal.empty());
    // GameView does have a template here, so its absence comes from the missing registry and not
    // from a failed load.
    EXPECT_EQ(engine::GameObject::Find("GameView"), nullptr);
}

} // namespace
