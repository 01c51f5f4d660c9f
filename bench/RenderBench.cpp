// Frame cost of drawing a full 80 x 80 picture (6,400 cubes, one shared material, a colour each): with the
// OpenGL ES 3 renderer offscreen (Mesa's software renderer on a machine without a GPU) at the default window
// size and at a phone's full size, and with the null renderer that headless runs use. The counters give the
// draw calls and instances of the last frame; "moving" turns a quarter of the cubes every frame, as a run in
// progress does with its falling cubes.

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace engine;

constexpr int PictureSide = 80;

class PictureScene {
public:
    explicit PictureScene(std::unique_ptr<RenderBackend> backend) {
        RenderSystem& system = _world.System<RenderSystem>();
        system.SetBackend(std::move(backend));
        GameObject* camera = GameObject::Create("Main Camera");
        // Far enough back that the 80-unit-wide picture fills a portrait screen's width.
        camera->GetTransform().SetPosition({0, 0, 125});
        camera->AddComponent<Camera>();
        auto material = std::make_shared<Material>();
        MaterialPropertyBlock block;
        for (int y = 0; y < PictureSide; ++y) {
            for (int x = 0; x < PictureSide; ++x) {
                GameObject* cube = GameObject::Create("Cube");
                cube->GetTransform().SetPosition(
                    {static_cast<float>(x - PictureSide / 2), static_cast<float>(y - PictureSide / 2), 0});
                auto* r = cube->AddComponent<MeshRenderer>();
                r->SetMesh("Cube");
                r->SetSharedMaterial(material);
                block.SetColor("_Color", {static_cast<float>(x) / PictureSide,
                                          static_cast<float>(y) / PictureSide, 0.5f, 1});
                r->SetPropertyBlock(block);
                _cubes.push_back(&cube->GetTransform());
            }
        }
    }
    void Frame(bool moving) {
        if (moving) {
            ++_tick;
            for (size_t i = 0; i < _cubes.size(); i += 4) {
                _cubes[i]->SetLocalEulerAngles({0, 0, static_cast<float>((_tick + i) % 90)});
            }
        }
        _world.RunHeadlessFrame();
    }
    const RenderStats& Stats() { return _world.System<RenderSystem>().Stats(); }

private:
    World _world;
    std::vector<Transform*> _cubes;
    size_t _tick = 0;
};

void Report(benchmark::State& state, const RenderStats& stats) {
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["instances"] = stats.Instances;
}

// Args: window width, height, and whether a quarter of the cubes move.
void BM_GlFrame6400Cubes(benchmark::State& state) {
    WindowOptions options;
    options.Width = static_cast<int>(state.range(0));
    options.Height = static_cast<int>(state.range(1));
    options.Offscreen = true;
    std::string error;
    auto renderer = GlRenderer::Create(options, error);
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES 3.0: " + error).c_str());
        return;
    }
    PictureScene scene(std::move(renderer));
    bool moving = state.range(2) != 0;
    scene.Frame(moving);
    for (auto _ : state) {
        scene.Frame(moving);
        // Wait for the software rasteriser's threads, so the time is the whole frame's.
        glFinish();
    }
    Report(state, scene.Stats());
}
BENCHMARK(BM_GlFrame6400Cubes)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_NullFrame6400Cubes(benchmark::State& state) {
    PictureScene scene(std::make_unique<NullRenderer>());
    bool moving = state.range(0) != 0;
    for (auto _ : state) {
        scene.Frame(moving);
    }
    Report(state, scene.Stats());
}
BENCHMARK(BM_NullFrame6400Cubes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
