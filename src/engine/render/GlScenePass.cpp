#include "engine/render/GlScenePass.h"

#include "engine/render/GlDriverAllocations.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstddef>

namespace engine {
namespace {

const char* VertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 linear = mat3(model);
    // For a rotation times a scale, dividing by the squared scale is the inverse transpose: normals of
    // stretched cubes stay at right angles to their faces without a matrix inverse per vertex.
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / scale2);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

const char* FragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uUnlit;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    if (base.a < 0.01) {
        discard;
    }
    vec3 rgb = base.rgb;
    if (!uUnlit) {
        float facing = max(dot(normalize(vNormal), uToLight), 0.0);
        rgb *= uAmbient + uLightColor * facing;
    }
    fragColor = vec4(min(rgb, vec3(1.0)), 1.0);
}
)";

constexpr GLuint InstanceModelLocation = 3;
constexpr GLuint InstanceColorLocation = 7;

} // namespace

GlScenePass::~GlScenePass() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    glDeleteBuffers(1, &_instances);
    glDeleteSamplers(1, &_sampler);
}

bool GlScenePass::Init(std::string& error) {
    if (!_program.Build(VertexShader, FragmentShader, error)) {
        return false;
    }
    _viewProjection = _program.Uniform("uViewProjection");
    _uvTransform = _program.Uniform("uUvTransform");
    _toLight = _program.Uniform("uToLight");
    _lightColor = _program.Uniform("uLightColor");
    _ambient = _program.Uniform("uAmbient");
    _unlit = _program.Uniform("uUnlit");
    glGenBuffers(1, &_instances);
    // Scene textures tile (the belt scrolls through its texture) and are seen at every distance.
    glGenSamplers(1, &_sampler);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

const GlScenePass::GpuMesh& GlScenePass::MeshFor(const Mesh& mesh) {
    auto [it, added] = _meshes.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!added) {
        return gpu;
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    const auto& vertices = mesh.Vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    const auto& indices = mesh.Indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(InstanceModelLocation + i);
        glVertexAttribDivisor(InstanceModelLocation + i, 1);
    }
    glEnableVertexAttribArray(InstanceColorLocation);
    glVertexAttribDivisor(InstanceColorLocation, 1);
    glBindVertexArray(0);
    return gpu;
}

int GlScenePass::Draw(const RenderFrame& frame, GlTextureCache& textures) {
    if (frame.Groups.empty()) {
        return 0;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    _program.Use();
    Mat4 viewProjection = frame.View.ViewProjection();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
    Vec3 toLight = -frame.Light.Direction.Normalized();
    glUniform3f(_toLight, toLight.x, toLight.y, toLight.z);
    const Color& light = frame.Light.LightColor;
    const Color& ambient = frame.Light.Ambient;
    glUniform3f(_lightColor, light.r, light.g, light.b);
    glUniform3f(_ambient, ambient.r, ambient.g, ambient.b);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _sampler);

    // Every instance of the frame in one upload; each group's draw starts at its own range.
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.Instances.size() * sizeof(InstanceData)),
                 frame.Instances.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    int calls = 0;
    for (const DrawGroup& group : frame.Groups) {
        if (group.InstanceCount == 0) {
            continue;
        }
        const GpuMesh& gpu = MeshFor(*group.Mesh);
        const Material& material = *group.Material;
        glUniform4f(_uvTransform, material.MainTextureScale.x, material.MainTextureScale.y,
                    material.MainTextureOffset.x, material.MainTextureOffset.y);
        glUniform1i(_unlit, material.Unlit ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(material.MainTexture));
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instances);
        size_t base = static_cast<size_t>(group.FirstInstance) * sizeof(InstanceData);
        for (GLuint i = 0; i < 4; ++i) {
            size_t offset = base + offsetof(InstanceData, Model) + i * 4 * sizeof(float);
            glVertexAttribPointer(InstanceModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset));
        }
        glVertexAttribPointer(InstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(InstanceData, Color)));
        [[maybe_unused]] GlDriverAllocations driver;
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(group.InstanceCount));
        ++calls;
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
    return calls;
}

} // namespace engine
