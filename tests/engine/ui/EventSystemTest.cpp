/*
 * Checks how queued pointer input finds its target and turns into presses, drags, releases and
 * clicks. Events() only queues input; a headless frame then handles it in order, hit-testing the
 * UI tree and calling pointer handlers and button listeners. Those callbacks append strings to the
 * shared g_events, which the tests compare as one ordered list. The hit-test cases skip the queue
 * and ask Ui().Raycast directly. Input points are in screen pixels, while boxes are placed in
 * canvas units, which differ once the screen size changes.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the recorders and click listeners, so one list shows the order between them. It
// outlives each fixture, so it has to be cleared between tests.
std::vector<std::string> g_events;

// Writes every pointer event of its object as "<object>.<event>".
class PressRecorder : public Behaviour, public IPointerHandler {
public:
    void OnPointerDown(const PointerEventData&) override { g_events.push_back(Name() + ".down"); }
    void OnPointerUp(const PointerEventData&) override { g_events.push_back(Name() + ".up"); }
    void OnDrag(const PointerEventData& data) override {
        // The cast drops the fraction to keep the strings simple, so tests should drag by whole
        // pixels. Delta is the step since the last position, not since the press.
        g_events.push_back(Name() + ".drag " + std::to_string(static_cast<int>(data.Delta.x)));
    }
};

class UpdateRecorder : public Behaviour {
public:
    // Marks where Update falls in the frame relative to the input events.
    void Update() override { g_events.push_back("Update"); }
};

class EventSystemTest : public ui_test::UiFixture {
protected:
    void SetUp() override { g_events.clear(); }
    EventSystem& Events() { return EventSystem::Current(); }
    // Counts clicks in g_events as "<name>.click".
    Button* ClickableBox(const char* name, float x, float y, float w, float h, Transform* parent = nullptr) {
        Button* b = ButtonBox(name, x, y, w, h, parent);
        // The raw pointer is held by the button's own listener list. The name is read when the
        // click happens, not when the listener is added.
        b->OnClick.AddListener([b] { g_events.push_back(b->Name() + ".click"); });
        return b;
    }
    // An empty full-screen node for one case of a table; the previous case's node is destroyed first.
    Transform& FreshScene() {
        // Empty for the first case of a test, when there is nothing to remove.
        if (_scene) {
            GameObject::Destroy(_scene.Get());
            // Flushed at once, because the last case's boxes would otherwise still cover the
            // screen and could take the next hit.
            world.FlushDestroyed();
        }
        // Anchors from 0 to 1 with a zero size delta make the node fill its parent, so boxes
        // inside it keep plain canvas coordinates.
        RectTransform& scene = Node("Case", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        _scene = &scene.GetGameObject();
        return scene;
    }
    std::string HitAt(Vec2 p) {
        // Raycast reports a miss as a null target, which gets a name of its own so that a failed
        // case prints something readable.
        Graphic* g = Ui().Raycast(p).Target;
        return g ? g->Name() : "nothing";
    }

private:
    Handle<GameObject> _scene;
};

TEST_F(EventSystemTest, HitTestingPicksTheTopmostTargetAndSkipsWhatCannotBeHit) {
    // Drawing order: Back, then Panel with its child Icon, then Front, a later sibling overlapping both.
    struct Case {
        const char* what;
        // Applied after the scene is built, so each case differs from the plain scene by one
        // change.
        std::function<void(GameObject& panel, GameObject& icon, GameObject& front)> change;
        Vec2 point;
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling on top", [](GameObject&, GameObject&, GameObject&) {}, {350, 350}, "Front"},
        {"child on top of its parent", [](GameObject&, GameObject&, GameObject&) {}, {150, 150}, "Icon"},
        {"parent where no child is", [](GameObject&, GameObject&, GameObject&) {}, {250, 110}, "Panel"},
        {"outside every control", [](GameObject&, GameObject&, GameObject&) {}, {900, 1500}, "Back"},
        {"inactive object",
         [](GameObject&, GameObject&, GameObject& f) { f.SetActive(false); },
         {350, 350},
         "Panel"},
        {"inactive parent hides its child",
         [](GameObject& p, GameObject&, GameObject&) { p.SetActive(false); },
         {150, 150},
         "Back"},
        {"graphic that is no raycast target",
         [](GameObject&, GameObject&, GameObject& f) { f.GetComponent<Image>()->RaycastTarget = false; },
         {350, 350},
         "Panel"},
        {"disabled graphic",
         [](GameObject&, GameObject& i, GameObject&) { i.GetComponent<Image>()->SetEnabled(false); },
         {150, 150},
         "Panel"},
        {"group that lets presses through",
         [](GameObject& p, GameObject&, GameObject&) {
             // The group also covers the panel's children: at (150, 150) the hit passes both Icon
             // and Panel and reaches Back.
             p.AddComponent<CanvasGroup>()->BlocksRaycasts = false;
         },
         {150, 150},
         "Back"},
        {"group that is not interactable still catches presses",
         [](GameObject& p, GameObject&, GameObject&) { p.AddComponent<CanvasGroup>()->Interactable = false; },
         {150, 150},
         "Icon"},
    };
    for (const Case& c : cases) {
        // A child's position counts from its parent's corner. Panel spans 100..400 and Front
        // 300..600 both ways, and Icon 120..220, so (350, 350) lies in Panel and Front, and (250,
        // 110) lies in Panel but below Icon.
        Transform& scene = FreshScene();
        Box("Back", 0, 0, 1080, 1920, &scene);
        Image* panel = Box("Panel", 100, 100, 300, 300, &scene);
        Image* icon = Box("Icon", 20, 20, 100, 100, &panel->GetTransform());
        Image* front = Box("Front", 300, 300, 300, 300, &scene);
        c.change(panel->GetGameObject(), icon->GetGameObject(), front->GetGameObject());
        EXPECT_EQ(HitAt(c.point), c.expected) << c.what;
    }
}

TEST_F(EventSystemTest, InputWaitsForTheNextFrameAndIsHandledBeforeUpdate) {
    ClickableBox("Play", 100, 100, 200, 100);
    GameObject::Create("Game")->AddComponent<UpdateRecorder>();
    // A first frame without input, whose "Update" entry is cleared so that the final list holds
    // the second frame alone.
    world.RunHeadlessFrame();
    g_events.clear();

    Events().Click({150, 150});
    // A click is queued as two events, a press and a release.
    EXPECT_EQ(Events().QueuedCount(), 2u);
    EXPECT_TRUE(g_events.empty());
    world.RunHeadlessFrame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"Play.click", "Update"}));
    EXPECT_EQ(Events().QueuedCount(), 0u);
}

TEST_F(EventSystemTest, PressAndReleaseReachTheButtonsOtherComponentsAndAClickFollows) {
    Button* play = ClickableBox("Play", 100, 100, 200, 100);
    play->GetGameObject().AddComponent<PressRecorder>();
    play->OnClick.AddListener([] { g_events.push_back("second listener"); });
    // A picture on the button: pressing it presses the button below it in the tree.
    Box("Icon", 10, 10, 50, 50, &play->GetTransform());

    Events().Click({120, 120});
    world.RunHeadlessFrame();
    // Icon spans 110..160, so it is what the point hits, yet the events carry the button's name.
    // The click comes after the release, and listeners run in the order they were added.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Play.down", "Play.up", "Play.click", "second listener"}));
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    Button* a = ClickableBox("A", 100, 100, 200, 100);
    a->GetGameObject().AddComponent<PressRecorder>();
    Button* b = ClickableBox("B", 400, 100, 200, 100);
    b->GetGameObject().AddComponent<PressRecorder>();

    // Released over another button: the pressed one hears the release, nobody is clicked.
    Events().PointerDown({150, 150});
    Events().PointerMove({450, 150});
    Events().PointerUp({450, 150});
    world.RunHeadlessFrame();
    // The drag is 450 - 150 = 300. B records nothing, not even the release over it, because the
    // whole gesture belongs to the object that was pressed.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.drag 300", "A.up"}));

    // Dragged off and back on before the release: still a click.
    g_events.clear();
    Events().PointerDown({150, 150});
    Events().PointerMove({700, 150});
    Events().PointerMove({160, 150});
    Events().PointerUp({160, 150});
    world.RunHeadlessFrame();
    // The steps are 700 - 150 = 550 and 160 - 700 = -540. Only where the release lands decides the
    // click, not the path to it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.drag 550", "A.drag -540", "A.up", "A.click"}));
}

TEST_F(EventSystemTest, ButtonsThatCannotBePressedAreNotClickedButStillHearThePress) {
    struct Case {
        const char* what;
        std::function<void(Button& button, GameObject& panel)> change;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, GameObject&) { b.Interactable = false; }},
        {"disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }},
        {"group above not interactable",
         [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->Interactable = false; }},
        {"group on the button not interactable",
         [](Button& b, GameObject&) { b.GetGameObject().AddComponent<CanvasGroup>()->Interactable = false; }},
    };
    for (const Case& c : cases) {
        // Several cases share one test, so SetUp's clearing is not enough here.
        g_events.clear();
        Transform& scene = FreshScene();
        Image* panel = Box("Panel", 0, 0, 1080, 600, &scene);
        Button* button = ClickableBox("Buy", 100, 100, 200, 100, &panel->GetTransform());
        // The press effect's stand-in: it hears the press and the release whatever the button's state.
        button->GetGameObject().AddComponent<PressRecorder>();
        c.change(*button, panel->GetGameObject());
        // Four different causes give the same answer: the button's own flag, its enabled state, a
        // group above it and a group on it.
        EXPECT_FALSE(button->IsInteractable()) << c.what;
        Events().Click({150, 150});
        world.RunHeadlessFrame();
        // Neither the disabled button nor a blocking group keeps the events from the recorder
        // beside it; just the click is missing.
        EXPECT_EQ(g_events, (std::vector<std::string>{"Buy.down", "Buy.up"})) << c.what;
    }
}

TEST_F(EventSystemTest, APressOnAControlNobodyListensToStopsThere) {
    ClickableBox("Play", 100, 100, 200, 100);
    // A modal cover over the whole screen, with no button: presses must not reach the screen below.
    Box("Cover", 0, 0, 1080, 1920);
    // Cover was added after Play and is drawn over it. It takes the press, and with no handler on
    // it or above it the event ends there instead of falling through.
    Events().Click({150, 150});
    world.RunHeadlessFrame();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(EventSystemTest, ClickingAControlByItsRectangleHitsItsCentre) {
    Ui().SetScreenSize({540, 960});
    RectTransform& panel = Node("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Button* settings = ClickableBox("Setting", 900, 1700, 120, 120, &panel);
    // The rectangle's centre is (960, 1760) in canvas units, which at scale 0.5 is screen point
    // (480, 880). Using canvas units as pixels would miss the 540 x 960 screen.
    Events().Click(*settings->GetGameObject().GetRectTransform());
    world.RunHeadlessFrame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"Setting.click"}));
}

TEST_F(EventSystemTest, FingersArePressedAndReleasedIndependently) {
    ClickableBox("Left", 0, 0, 500, 500);
    ClickableBox("Right", 580, 0, 500, 500);
    Events().PointerDown({100, 100}, 1);
    Events().PointerDown({700, 100}, 2);
    // Both presses are handled in this frame and stay held after it, so a press may last over
    // several frames.
    world.RunHeadlessFrame();
    EXPECT_TRUE(Events().IsPointerDown(1));
    EXPECT_TRUE(Events().IsPointerDown(2));
    Events().PointerUp({700, 100}, 2);
    Events().PointerUp({100, 100}, 1);
    // A release of a finger that never pressed is ignored.
    Events().PointerUp({100, 100}, 3);
    world.RunHeadlessFrame();
    // Clicks follow the order of the releases, not of the presses: finger 2 lifts first, so Right
    // comes first.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Right.click", "Left.click"}));
    EXPECT_FALSE(Events().IsPointerDown(1));
}

TEST_F(EventSystemTest, ASecondPressWithoutAReleaseEndsTheFirstWithoutAClick) {
    Button* a = ClickableBox("A", 100, 100, 200, 100);
    a->GetGameObject().AddComponent<PressRecorder>();
    Events().PointerDown({150, 150});
    Events().PointerDown({160, 150});
    Events().PointerUp({160, 150});
    world.RunHeadlessFrame();
    // The second press of the same finger first sends the missing release, without a click. Then
    // it starts a gesture of its own, which ends in a normal click.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.down", "A.up", "A.down", "A.up", "A.click"}));
}

TEST_F(EventSystemTest, AClickThatHidesItsScreenLeavesTheNextPressForWhatIsBelow) {
    ClickableBox("Under", 100, 100, 200, 100);
    Image* view = Box("View", 0, 0, 1080, 1920);
    Button* close = ClickableBox("Close", 100, 100, 200, 100, &view->GetTransform());
    close->OnClick.AddListener([view] { view->GetGameObject().SetActive(false); });
    Events().Click({150, 150});
    Events().Click({150, 150});
    // Both clicks are queued before this frame, but each press is hit-tested when its turn comes.
    // By then the first click has hidden View, so the second finds Under.
    world.RunHeadlessFrame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"Close.click", "Under.click"}));
}

TEST_F(EventSystemTest, TheJoystickFollowsTheDragFromWhereItWasPressed) {
    Ui().SetScreenSize({540, 960});
    // The image gives the joystick a surface to be hit on, here the whole screen.
    auto* stick = Box("PlayArea", 0, 0, 1080, 1920)->GetGameObject().AddComponent<Joystick>();
    stick->Radius = 150;
    // A scripted source yields to a finger on the joystick.
    stick->SetInputSource([] { return Vec2{0, 0}; });
    Events().PointerDown({100, 100});
    Events().PointerMove({175, 100});
    world.RunHeadlessFrame();
    EXPECT_TRUE(stick->IsHeld());
    // The radius is in canvas units: 150 * 0.5 = 75 pixels. The drag of 175 - 100 = 75 pixels is
    // just the full deflection.
    EXPECT_NEAR(stick->Direction().x, 1, 1e-5f);
    EXPECT_EQ(stick->PressPoint(), (Vec2{100, 100}));

    Events().PointerMove({100, 137.5f});
    world.RunHeadlessFrame();
    EXPECT_NEAR(stick->Direction().x, 0, 1e-5f);
    // Measured from the press point, not from the previous position: 37.5 of 75 pixels upwards is
    // 0.5.
    EXPECT_NEAR(stick->Direction().y, 0.5f, 1e-5f);

    Events().PointerUp({100, 137.5f});
    world.RunHeadlessFrame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

} // namespace
