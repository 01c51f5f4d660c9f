/*
 * Turns a frame into counts without drawing it: a scene group counts as one draw call, and so does
 * a batch of the overlay when the frame has one.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/DrawList2D.h"

namespace engine {

void NullRenderer::Render(const RenderFrame& frame) {
    _stats = {};
    _stats.SceneDrawCalls = static_cast<int>(frame.Groups.size());
    _stats.Instances = static_cast<int>(frame.Instances.size());
    int overlayCalls = frame.Overlay ? static_cast<int>(frame.Overlay->Batches().size()) : 0;
    _stats.DrawCalls = _stats.SceneDrawCalls + overlayCalls;
}

void NullRenderer::SetSize(int width, int height) {
    _width = width;
    _height = height;
}

} // namespace engine
