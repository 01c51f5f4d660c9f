/*
 * Checks that a JoystickView shows its base and knob while the Joystick beside it is held, and
 * hides them otherwise. Pointer events reach the stick through the play area's image, and a frame
 * has to run before the view's nodes can be checked.
 */
#include "UiFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/JoystickView.h"

namespace {

using namespace engine;

class JoystickViewTest : public ui_test::UiFixture {
protected:
    EventSystem& Events() { return EventSystem::Current(); }
};

TEST_F(JoystickViewTest, TheBaseAppearsWhereThePressWasAndTheKnobFollowsTheDrag) {
    Ui().SetScreenSize({540, 960});
    Image* area = Box("PlayArea", 0, 0, 1080, 1920);
    auto* stick = area->GetGameObject().AddComponent<Joystick>();
    stick->Radius = 150;
    auto* view = area->GetGameObject().AddComponent<JoystickView>();
    // The pivot is in the middle of the node, so the base is centred on the press, and the checks
    // below compare centres rather than corners.
    view->Base = &Node("Base", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100}, &area->GetTransform());
    view->Knob = &Node("Knob", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40}, &area->GetTransform());
    world.RunHeadlessFrame();
    EXPECT_FALSE(view->Base->GetGameObject().ActiveSelf()) << "hidden while nothing holds the stick";

    // Press and move are handled in one frame, so base and knob are already apart when first seen.
    Events().PointerDown({100, 200});
    Events().PointerMove({137.5f, 200});
    world.RunHeadlessFrame();
    ASSERT_TRUE(view->Base->GetGameObject().ActiveSelf());
    RectTransform::Rect base = Ui().ScreenRect(*view->Base);
    RectTransform::Rect knob = Ui().ScreenRect(*view->Knob);
    // On a 540 x 960 screen the canvas scale is 0.5: a radius of 150 is 75 pixels, the drag of 37.5 half of
    // it.
    EXPECT_NEAR(base.x + base.width / 2, 100, 0.5f);
    EXPECT_NEAR(base.y + base.height / 2, 200, 0.5f);
    // The drag stays within the 75 pixel radius, so the knob sits right under the finger.
    EXPECT_NEAR(knob.x + knob.width / 2, 137.5f, 0.5f);
    EXPECT_NEAR(knob.y + knob.height / 2, 200, 0.5f);

    Events().PointerUp({137.5f, 200});
    world.RunHeadlessFrame();
    EXPECT_FALSE(view->Knob->GetGameObject().ActiveSelf());
}

} // namespace
