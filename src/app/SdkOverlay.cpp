#include "app/SdkOverlay.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopSdk.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "game/platform/AdManager.h"

#include <cstdio>

namespace app {

namespace {

void DrawSdkOverlay(engine::World& world, const engine::DesktopSdk& sdk) {
    if (!sdk.IsShowing()) {
        return;
    }
    engine::RenderSystem& render = world.System<engine::RenderSystem>();
    float w = static_cast<float>(render.ViewportWidth()), h = static_cast<float>(render.ViewportHeight());
    engine::DrawList2D& out = render.Overlay();
    out.DrawQuad({0, 0, w, h}, {0.05f, 0.05f, 0.08f, 0.94f});
    const auto& overlay = sdk.CurrentOverlay();
    bool video = overlay.Kind == engine::DesktopSdk::OverlayKind::RewardedVideo;
    // A progress line along the bottom shows how long the ad has left.
    float done = overlay.Duration > 0 ? 1 - overlay.Remaining / overlay.Duration : 1;
    out.DrawQuad({0, 0, w * done, h * 0.01f}, {1.0f, 0.78f, 0.15f, 1});
    auto font = engine::Resources::Load<engine::Font>("Fonts/DejaVuSans");
    // Without the font the backdrop and the progress line are still drawn, only the texts are left
    // out.
    if (!font) {
        return;
    }
    int size = static_cast<int>(h * 0.035f);
    char seconds[32];
    // The format rounds to the nearest whole number, so adding 0.49 comes close to rounding up:
    // 4.2 shows as 5 and 0.3 as 1, while 0 stays 0.
    std::snprintf(seconds, sizeof seconds, "%.0f s", overlay.Remaining + 0.49f);
    std::string title = video ? "Rewarded video" : "Advertisement";
    // Measured first because the text is centred by hand: half of the width left over goes on each
    // side.
    engine::Vec2 tw = font->Measure(title, size);
    out.DrawText(*font, title, {(w - tw.x) / 2, h * 0.55f}, size, engine::Color::White());
    std::string hint = video ? std::string(seconds) + "  -  Esc skips (no reward)" : std::string(seconds);
    engine::Vec2 hw = font->Measure(hint, size / 2);
    out.DrawText(*font, hint, {(w - hw.x) / 2, h * 0.48f}, size / 2, {0.8f, 0.8f, 0.85f, 1});
}

// Draws after the UI has been laid out and handed to the 2D layer, so the ad covers everything.
class SdkOverlaySystem : public engine::WorldSystem {
public:
    explicit SdkOverlaySystem(engine::World& world) : _world(world) {}
    int Order() const override { return 100; }
    void LateFrame() override {
        // Locked for the length of the drawing. When no SDK was set or it is already gone, nothing
        // is drawn.
        if (auto sdk = Sdk.lock()) {
            DrawSdkOverlay(_world, *sdk);
        }
    }
    std::weak_ptr<engine::DesktopSdk> Sdk;

private:
    engine::World& _world;
};

} // namespace

// The system gets a weak reference, so drawing does not keep the SDK alive; the returned pointer
// does.
std::shared_ptr<engine::DesktopSdk> InstallDesktopSdk(engine::World& world) {
    std::shared_ptr<engine::DesktopSdk> sdk = game::AdManager::UseDesktopSdk(world);
    world.System<SdkOverlaySystem>().Sdk = sdk;
    return sdk;
}

} // namespace app
