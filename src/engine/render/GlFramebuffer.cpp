/*
 * Keeps an offscreen colour and depth target of the requested size, made on the first Bind and
 * remade when the size changes. A frame runs Bind, drawing, then BlitToWindow, and Read can fetch
 * the picture afterwards. The GL context must be current throughout, in the destructor too.
 */
#include "engine/render/GlFramebuffer.h"

#include <vector>

namespace engine {

GlFramebuffer::~GlFramebuffer() {
    Release();
}

// GL ignores zero names, so this also works before the first Bind. The zeroed _fbo is what makes
// Bind create everything again.
void GlFramebuffer::Release() {
    glDeleteFramebuffers(1, &_fbo);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_depth);
    _fbo = _color = _depth = 0;
    _width = _height = 0;
    _complete = false;
}

bool GlFramebuffer::Bind(int width, int height) {
    if (_fbo && (width != _width || height != _height)) {
        Release();
    }
    if (!_fbo) {
        glGenFramebuffers(1, &_fbo);
        glGenRenderbuffers(1, &_color);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        _width = width;
        _height = height;
        _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    return _complete;
}

// The scissor test cuts blits as well, so it must be off here. The window's framebuffer stays
// bound afterwards; drawing the next frame needs Bind first.
void GlFramebuffer::BlitToWindow() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::shared_ptr<Texture> GlFramebuffer::Read() const {
    if (!_fbo) {
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    // Rows of 4-byte pixels already end on this alignment, so GL adds no gaps and the vector's
    // size is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL reads the bottom row first, the order engine textures keep.
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return std::make_shared<Texture>(_width, _height, std::move(pixels));
}

} // namespace engine
