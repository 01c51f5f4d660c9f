/*
 * Draws a 2D draw list over the picture in the bound framebuffer. Init builds the program and
 * records the vertex layout once; Draw then uploads the whole list and issues one call per batch
 * that has indices, in list order, since later quads cover earlier ones. The caller sets the
 * viewport to the same width and height it passes in. Draw switches depth test and culling off and
 * leaves them off, so a 3D pass has to enable them again.
 */
#include "engine/render/GlOverlayPass.h"

#include "engine/render/GlDriverAllocations.h"

#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Pixels become clip coordinates from -1 to 1: in a window 800 wide, x = 200 gives 200 / 800 * 2 -
// 1 = -0.5. Both have y up, so nothing is flipped.
const char* VertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uTexture is not set from code: a sampler uniform starts at 0, which is the GL_TEXTURE0 unit Draw
// binds to. Batches without a texture are sampled as well, through whatever the cache returns for
// null.
const char* FragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

} // namespace

GlOverlayPass::~GlOverlayPass() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteSamplers(1, &_sampler);
}

bool GlOverlayPass::Init(std::string& error) {
    if (!_program.Build(VertexShader, FragmentShader, error)) {
        return false;
    }
    _viewport = _program.Uniform("uViewport");
    glGenVertexArrays(1, &_vao);
    // The vertex array records the attribute pointers, the buffer bound at each of those calls and
    // the index buffer. It must be bound before _indices, and unbound at the end so later index
    // buffer binds do not change it.
    glBindVertexArray(_vao);
    _vertices.Bind();
    _indices.Bind();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, Color)));
    glBindVertexArray(0);
    // Sprites and glyphs are drawn near their own size and must not bleed from the opposite edge.
    glGenSamplers(1, &_sampler);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

int GlOverlayPass::Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures) {
    if (list.Empty()) {
        return 0;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Colour and alpha blend differently. A source alpha of 0.5 over an opaque pixel gives 0.5 + 1
    // * 0.5 = 1; with the colour factors it would drop to 0.25 + 0.5 = 0.75.
    glEnable(GL_BLEND);
    // The picture keeps an opaque alpha, so a screenshot has no see-through holes where the UI is.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    _program.Use();
    glUniform2f(_viewport, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _sampler);
    glBindVertexArray(_vao);
    _vertices.Fill(list.Vertices().data(), list.Vertices().size() * sizeof(Vertex2D));
    _indices.Fill(list.Indices().data(), list.Indices().size() * sizeof(uint32_t));
    int calls = 0;
    for (const DrawList2D::Batch& batch : list.Batches()) {
        if (batch.IndexCount == 0) {
            continue;
        }
        if (batch.Clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so partly covered pixels stay: x 10.3 and width 20.5 run from 10 to
            // 31, 21 pixels. A negative size would be a GL error and leave the old scissor in
            // force, hence the max with 0.
            auto x0 = static_cast<GLint>(std::floor(batch.Clip.x));
            auto y0 = static_cast<GLint>(std::floor(batch.Clip.y));
            auto x1 = static_cast<GLint>(std::ceil(batch.Clip.x + batch.Clip.width));
            auto y1 = static_cast<GLint>(std::ceil(batch.Clip.y + batch.Clip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures.Get(batch.Texture));
        [[maybe_unused]] GlDriverAllocations driver;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.FirstIndex) * sizeof(uint32_t)));
        ++calls;
    }
    // The scissor would also cut the blit to the window and the next frame's clear, so it must not
    // stay on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    return calls;
}

} // namespace engine
