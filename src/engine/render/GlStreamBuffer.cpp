#include "engine/render/GlStreamBuffer.h"

namespace engine {

GlStreamBuffer::~GlStreamBuffer() {
    if (_id) {
        glDeleteBuffers(1, &_id);
    }
}

void GlStreamBuffer::Bind() {
    if (!_id) {
        glGenBuffers(1, &_id);
    }
    glBindBuffer(_target, _id);
}

void GlStreamBuffer::Fill(const void* data, size_t bytes) {
    Bind();
    if (bytes > _capacity) {
        // Half as much again, so a picture that grows cube by cube does not reallocate every frame.
        _capacity = bytes + bytes / 2;
        glBufferData(_target, static_cast<GLsizeiptr>(_capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(_target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

} // namespace engine
