/*
 * Builds a JSON snapshot of the running page each time it is asked. ProbePage gathers it from
 * three places: the UI manager for the views that are up, the loaded views for their buttons, and
 * the registered game manager for the joystick and crusher. Each of these objects is tested before
 * use, so a call made before they exist still yields every top-level key.
 */
#include "app/web/PageProbe.h"

#include "app/LoadedView.h"
#include "engine/core/World.h"
#include "engine/physics/ConstantForce.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/GameManager.h"
#include "game/views/GameView.h"
#include "game/views/SettingView.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace app {

namespace {

// Only views listed here can appear under "views", and they appear in this order, whatever order
// they were opened in.
constexpr std::pair<game::UIName, const char*> ViewNames[] = {
    {game::UIName::GameView, "GameView"},
    {game::UIName::FinishView, "FinishView"},
    {game::UIName::LevelFinishView, "LevelFinishView"},
    {game::UIName::SettingView, "SettingView"},
    {game::UIName::SkinBuyView, "SkinBuyView"},
    {game::UIName::OnlineView, "OnlineView"},
};

nlohmann::json ShownViews() {
    // Starts as an explicit array because a default json value is null; with no view up the page
    // still gets [].
    nlohmann::json views = nlohmann::json::array();
    for (const auto& [name, text] : ViewNames) {
        if (game::UIManager::GetUIActive(name)) {
            views.push_back(text);
        }
    }
    return views;
}

// Adds the control's centre under `name` when a player could press it now.
void AddControl(nlohmann::json& controls, const char* name, const engine::Handle<engine::Button>& button,
                const engine::UiSystem& ui) {
    // A button that cannot be pressed gets no key at all, so a test tells it by the missing name.
    if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) {
        return;
    }
    // A button whose rectangle starts at x 100 and is 40 wide is reported at x 120.
    engine::RectTransform::Rect r = ui.ScreenRect(*button->GetGameObject().GetRectTransform());
    controls[name] = {r.x + r.width / 2, r.y + r.height / 2};
}

nlohmann::json Controls(const engine::UiSystem& ui) {
    nlohmann::json controls = nlohmann::json::object();
    if (auto* main = LoadedView<game::GameView>(game::UIName::GameView)) {
        AddControl(controls, "Setting", main->m_Btn_Setting, ui);
        AddControl(controls, "Play", main->m_Btn_Play, ui);
    }
    if (auto* settings = LoadedView<game::SettingView>(game::UIName::SettingView)) {
        AddControl(controls, "PrivacyPolicy", settings->m_Btn_PrivacyPolicy, ui);
        AddControl(controls, "UserAgreement", settings->m_Btn_UserAgreement, ui);
        AddControl(controls, "SettingClose", settings->m_Btn_Close, ui);
    }
    return controls;
}

} // namespace

std::string ProbePage(engine::World& world) {
    const engine::UiSystem& ui = world.System<engine::UiSystem>();
    nlohmann::json probe;
    probe["views"] = ShownViews();
    probe["screen"] = {ui.ScreenSize().x, ui.ScreenSize().y};
    probe["controls"] = Controls(ui);
    auto* main = LoadedView<game::GameView>(game::UIName::GameView);
    probe["running"] = main && main->CurrentStatus() == game::GameView::Status::Play;
    // Both keys are set to null first, so they are present even when no manager, joystick or
    // crusher is found below.
    probe["joystick"] = nullptr;
    probe["crusher"] = nullptr;
    if (game::GameManager* gm = game::GameManager::Registered()) {
        if (gm->JoyStick) {
            probe["joystick"] = {gm->JoyStick->Direction().x, gm->JoyStick->Direction().y};
        }
        if (gm->Crusher() && gm->Crusher()->DriveForce()) {
            engine::Vec3 at = gm->Crusher()->DriveForce()->GetTransform().Position();
            probe["crusher"] = {at.x, at.y};
        }
    }
    return probe.dump();
}

} // namespace app
