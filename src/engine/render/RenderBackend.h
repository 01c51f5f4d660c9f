#pragma once
// What draws a frame: the GL renderer in a window or offscreen, or the null renderer for headless runs.

#include "engine/core/Texture.h"
#include "engine/render/RenderFrame.h"

#include <memory>

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the frame and shows it.
    virtual void Render(const RenderFrame& frame) = 0;
    virtual RenderStats LastStats() const = 0;
    // Size of what is drawn into, in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The pixels of the last frame drawn, origin at the lower left; null when nothing has been drawn.
    virtual std::shared_ptr<Texture> ReadLastFrame() = 0;
};

} // namespace engine
