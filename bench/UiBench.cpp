// Costs of the UI toolkit on the main thread: laying out every canvas and building the drawing list (done
// once a frame), and dispatching one click (a press and a release, each hit-tested against the current
// layout). The screen is a main screen's worth of controls: panels of rows, each row an image, a price text,
// a button with its icon, and a hidden video-offer node.

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace engine;

RectTransform& Place(const std::string& name, Transform& parent, Vec2 position, Vec2 size) {
    RectTransform* rect = GameObject::CreateUI(name, &parent)->GetRectTransform();
    rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0, 0};
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return *rect;
}

// `rows` rows of five nodes each, in panels of ten rows.
class Screen {
public:
    explicit Screen(int rows) {
        GameObject* root = GameObject::CreateUI("UI");
        root->AddComponent<Canvas>();
        RectTransform* panel = nullptr;
        for (int i = 0; i < rows; ++i) {
            if (i % 10 == 0) {
                panel = &Place("Panel" + std::to_string(i / 10), root->GetTransform(), {0, 0}, {1080, 1920});
                panel->GetGameObject().AddComponent<CanvasGroup>();
            }
            float y = static_cast<float>(i % 10) * 180;
            RectTransform& row = Place("Row", *panel, {40, y}, {1000, 160});
            row.GetGameObject().AddComponent<Image>();
            Place("Txt_Price", row, {20, 20}, {400, 120}).GetGameObject().AddComponent<Text>()->Content =
                "1,000K";
            RectTransform& buy = Place("Btn_Buy", row, {700, 20}, {280, 120});
            buy.GetGameObject().AddComponent<Image>();
            _button = buy.GetGameObject().AddComponent<Button>();
            Place("Icon", buy, {10, 10}, {100, 100}).GetGameObject().AddComponent<Image>();
            Place("Trans_Ad", row, {500, 20}, {180, 120}).GetGameObject().SetActive(false);
        }
        _button->OnClick.AddListener([this] { ++Clicks; });
    }
    Button& LastButton() { return *_button; }
    int Clicks = 0;

private:
    World _world;
    Button* _button = nullptr;
};

void BM_UiLayoutAndDrawList(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    UiSystem& ui = World::Current().System<UiSystem>();
    for (auto _ : state) {
        ui.Layout();
        benchmark::DoNotOptimize(ui.DrawList().data());
    }
    state.counters["nodes"] = static_cast<double>(state.range(0) * 5);
    state.counters["items"] = static_cast<double>(ui.DrawList().size());
}
BENCHMARK(BM_UiLayoutAndDrawList)->Arg(12)->Arg(60)->Arg(200);

void BM_UiClickDispatch(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    UiSystem& ui = World::Current().System<UiSystem>();
    RectTransform& target = *screen.LastButton().GetGameObject().GetRectTransform();
    for (auto _ : state) {
        ui.Events().Click(target);
        ui.Events().Dispatch();
    }
    if (screen.Clicks != static_cast<int>(state.iterations())) {
        state.SkipWithError("a click was lost");
    }
}
BENCHMARK(BM_UiClickDispatch)->Arg(12)->Arg(60)->Arg(200);

} // namespace
