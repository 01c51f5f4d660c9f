#pragma once
// A GL buffer refilled every frame. Its storage is kept and only grows: asking the driver for fresh storage
// each frame costs a software renderer an allocation and page faults for every frame drawn.

#include <GLES3/gl3.h>
#include <cstddef>

namespace engine {

class GlStreamBuffer {
public:
    explicit GlStreamBuffer(GLenum target) : _target(target) {}
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Binds the buffer and writes `bytes` at its start.
    void Fill(const void* data, size_t bytes);
    // Binds the buffer without touching what is in it.
    void Bind();

private:
    GLenum _target;
    GLuint _id = 0;
    size_t _capacity = 0;
};

} // namespace engine
