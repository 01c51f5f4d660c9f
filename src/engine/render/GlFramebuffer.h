#pragma once
// The frame is drawn here and then copied to the window, so its pixels can be read back at any time after
// it was drawn (a screenshot of the last frame), whatever the window system does with its own buffers.

#include "engine/core/Texture.h"

#include <GLES3/gl3.h>
#include <memory>

namespace engine {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Binds it for drawing, remade first when the size changed; false when GL refused the buffers. GL is
    // asked whether they are complete only when they are made: the question is a round trip to the GPU.
    bool Bind(int width, int height);
    // Copies the picture to the window's own framebuffer.
    void BlitToWindow() const;
    // The pixels drawn last, bottom row first; null before the first frame.
    std::shared_ptr<Texture> Read() const;

private:
    void Release();
    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
    bool _complete = false;
};

} // namespace engine
