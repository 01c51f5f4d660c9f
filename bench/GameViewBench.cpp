// Costs of the main screen on the real game, headless: its per-frame update during a run (fuel figures, end
// checks, progress, warning, and the two controls projected over the gold trigger), and laying out and
// listing the whole UI once a frame with the screen's 56 controls and its eight skin entries made.

#include "BenchTempDir.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/boot/GameSetup.h"
#include "game/ui/UIManager.h"
#include "game/views/GameView.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The start scene after start-up, for a player who has finished runs before, with the skin panel shown once
// so its entries exist.
class MainScreen {
public:
    MainScreen() {
        engine::Audio::Initialize(engine::AudioMode::Silent);
        engine::Resources::SetRoot(GRIDMILL_TEST_ASSETS);
        std::ofstream(_data.Path() / "BagDataCenter", std::ios::binary)
            << "\xEF\xBB\xBF{\"Gold\":500,\"FirstTime\":false,\"GameTime\":2}";
        engine::Application::SetPersistentDataPath(_data.Path());
        game::RegisterEverything();
        engine::SceneManager::LoadScene("Scenes/Main");
        _world.RunHeadlessFrame();
        View = FindView();
        Press(*View->m_Btn_Skins);
        Press(*View->m_Btn_SkinClose);
    }
    void Press(const engine::Component& control) {
        _world.System<engine::UiSystem>().Events().Click(*control.GetGameObject().GetRectTransform());
        _world.RunHeadlessFrame();
    }
    engine::UiSystem& Ui() { return _world.System<engine::UiSystem>(); }

    game::GameView* View = nullptr;

private:
    static game::GameView* FindView() {
        for (const engine::Handle<game::AbstractUI>& view : *game::UIManager::_allUI) {
            if (auto* main = dynamic_cast<game::GameView*>(view.Get())) {
                return main;
            }
        }
        return nullptr;
    }
    bench_support::BenchTempDir _data{"main-screen"};
    engine::World _world;
};

void BM_GameViewUpdateDuringARun(benchmark::State& state) {
    MainScreen screen;
    screen.Press(*screen.View->m_Btn_Play);
    for (auto _ : state) {
        screen.View->Update();
    }
}
BENCHMARK(BM_GameViewUpdateDuringARun);

void BM_GameViewLayoutInTheMenu(benchmark::State& state) {
    MainScreen screen;
    for (auto _ : state) {
        screen.Ui().Layout();
        benchmark::DoNotOptimize(screen.Ui().DrawList().data());
    }
    state.counters["items"] = static_cast<double>(screen.Ui().DrawList().size());
}
BENCHMARK(BM_GameViewLayoutInTheMenu);

} // namespace
