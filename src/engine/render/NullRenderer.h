#pragma once
// Draws nothing, for headless runs and tests, but counts what a GPU renderer would draw so the figures of a
// headless run mean the same as those of a window.

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderer : public RenderBackend {
public:
    explicit NullRenderer(int width = 1080, int height = 1920) : _width(width), _height(height) {}
    void Render(const RenderFrame& frame) override;
    RenderStats LastStats() const override { return _stats; }
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    std::shared_ptr<Texture> ReadLastFrame() override { return nullptr; }
    void SetSize(int width, int height);

private:
    int _width, _height;
    RenderStats _stats;
};

} // namespace engine
