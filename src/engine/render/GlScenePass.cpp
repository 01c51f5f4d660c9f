/*
 * Draws the 3D scene with instancing: one call for each group of instances sharing a mesh and
 * material. Draw has BeginFrame set the GL state, the camera and light uniforms and upload the
 * frame's instances in one buffer; DrawGroup then picks the plain or textured program and points
 * the instance attributes at the group's part of that buffer. Meshes are uploaded the first time
 * they are drawn and kept until the pass is destroyed. Draw leaves depth test and culling enabled.
 */
#include "engine/render/GlScenePass.h"

#include "engine/render/GlDriverAllocations.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstddef>

namespace engine {
namespace {

// One source, two programs: with TEXTURED the main texture is sampled, without it the sample is skipped,
// which is most of a fragment's cost on a software renderer and all the cubes are untextured.
const char* VertexShader = R"(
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
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uUnlit;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 linear = mat3(model);
    // For a rotation times a scale, dividing by the squared scale is the inverse transpose: normals of
    // stretched cubes stay at right angles to their faces without a matrix inverse per vertex.
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vec3 normal = normalize(linear * (aNormal / scale2));
    // Lit per vertex: exact for the flat faces of cubes, and a directional light without highlights
    // changes too slowly over the round meshes for the difference to show.
    vec3 light = uUnlit ? vec3(1.0) : uAmbient + uLightColor * max(dot(normal, uToLight), 0.0);
    vColor = vec4(aColor.rgb * light, aColor.a);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Only textured surfaces may be cut out by their texture's alpha: a discard turns off the early depth test,
// which saves a software renderer most of the work for cubes hidden behind others.
const char* FragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    if (vColor.a * texel.a < 0.01) {
        discard;
    }
    fragColor = vec4(vColor.rgb * texel.rgb, 1.0);
#else
    fragColor = vec4(vColor.rgb, 1.0);
#endif
}
)";

// These must match the layout locations in the vertex shader. The model matrix is passed as four
// vec4 columns and takes 3 to 6, so the colour comes at 7.
constexpr GLuint InstanceModelLocation = 3;
constexpr GLuint InstanceColorLocation = 7;

} // namespace

// Needs the GL context these objects were made in to be current.
GlScenePass::~GlScenePass() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
    glDeleteSamplers(1, &_sampler);
}

bool GlScenePass::Variant::Build(bool textured, std::string& error) {
    // GLSL requires #version before anything else, so it cannot stand in the shared sources, and
    // the define has to follow it to take effect.
    std::string header = textured ? "#version 300 es\n#define TEXTURED 1\n" : "#version 300 es\n";
    if (!program.Build((header + VertexShader).c_str(), (header + FragmentShader).c_str(), error)) {
        return false;
    }
    // Locations belong to one program, so each variant looks up its own. A uniform the compiler
    // has dropped as unused gives -1, and GL ignores values set at -1.
    viewProjection = program.Uniform("uViewProjection");
    uvTransform = program.Uniform("uUvTransform");
    toLight = program.Uniform("uToLight");
    lightColor = program.Uniform("uLightColor");
    ambient = program.Uniform("uAmbient");
    unlit = program.Uniform("uUnlit");
    return true;
}

void GlScenePass::Variant::SetFrame(const RenderFrame& frame) const {
    // glUniform calls write to the program in use, so this has to come first.
    program.Use();
    Mat4 vp = frame.View.ViewProjection();
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, &vp.m[0][0]);
    // The shader wants the direction towards the light, the frame gives the one it shines in.
    // Light straight down, (0, -1, 0), becomes (0, 1, 0), and a floor with normal (0, 1, 0) gets a
    // dot product of 1, full light.
    Vec3 to = -frame.Light.Direction.Normalized();
    glUniform3f(toLight, to.x, to.y, to.z);
    const Color& light = frame.Light.LightColor;
    const Color& ambientColor = frame.Light.Ambient;
    glUniform3f(lightColor, light.r, light.g, light.b);
    glUniform3f(ambient, ambientColor.r, ambientColor.g, ambientColor.b);
}

bool GlScenePass::Init(std::string& error) {
    if (!_plain.Build(false, error) || !_textured.Build(true, error)) {
        return false;
    }
    // Scene textures tile (the belt scrolls through its texture) and are seen at every distance.
    glGenSamplers(1, &_sampler);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The minification filter reads mipmaps, so textures drawn here need a complete mipmap chain;
    // without one GL samples them as black.
    glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

const GlScenePass::GpuMesh& GlScenePass::MeshFor(const Mesh& mesh) {
    // Keyed by the mesh's address, so two meshes with equal contents are uploaded separately.
    // try_emplace looks up and inserts in one step; `added` tells whether the buffers still have
    // to be made.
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
    // The index buffer binding is part of the vertex array, so it must be made while gpu.vao is
    // bound. The indices are 16-bit, matching GL_UNSIGNED_SHORT in the draw call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    const auto& indices = mesh.Indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
    // pointers are left to DrawGroup, because the start differs from group to group.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(InstanceModelLocation + i);
        glVertexAttribDivisor(InstanceModelLocation + i, 1);
    }
    glEnableVertexAttribArray(InstanceColorLocation);
    glVertexAttribDivisor(InstanceColorLocation, 1);
    // Unbound so that a later index buffer bind cannot replace this mesh's indices.
    glBindVertexArray(0);
    return gpu;
}

// Sets all the state the scene relies on each frame, because the overlay turns depth test and
// culling off and blending must not be left on.
void GlScenePass::BeginFrame(const RenderFrame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    // Uniforms are stored per program, so both variants get the frame's values; the groups that
    // follow may use either.
    _plain.SetFrame(frame);
    _textured.SetFrame(frame);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _sampler);
    // Every instance of the frame in one upload; each group's draw starts at its own range.
    _instances.Fill(frame.Instances.data(), frame.Instances.size() * sizeof(InstanceData));
}

void GlScenePass::DrawGroup(const engine::DrawGroup& group, GlTextureCache& textures) {
    const Material& material = *group.Material;
    const Variant& variant = material.MainTexture ? _textured : _plain;
    variant.program.Use();
    // Scale goes into xy and offset into zw. A uv of 0.5 with scale 2 and offset 0.25 becomes
    // 1.25, which the repeating sampler reads as 0.25.
    glUniform4f(variant.uvTransform, material.MainTextureScale.x, material.MainTextureScale.y,
                material.MainTextureOffset.x, material.MainTextureOffset.y);
    glUniform1i(variant.unlit, material.Unlit ? 1 : 0);
    if (material.MainTexture) {
        glBindTexture(GL_TEXTURE_2D, textures.Get(material.MainTexture));
    }
    const GpuMesh& gpu = MeshFor(*group.Mesh);
    glBindVertexArray(gpu.vao);
    // Must follow MeshFor, which leaves the mesh's own vertex buffer bound when it uploads.
    // glVertexAttribPointer takes the buffer bound at that moment, so the instance data would
    // otherwise be read from the mesh.
    _instances.Bind();
    // Without a base instance in GL ES 3.0, the group's range is chosen by where the attributes start.
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    size_t base = static_cast<size_t>(group.FirstInstance) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i) {
        // Each column is four floats, so the columns start 0, 16, 32 and 48 bytes into the matrix,
        // on top of the group's first instance.
        size_t column = base + offsetof(InstanceData, Model) + i * 4 * sizeof(float);
        glVertexAttribPointer(InstanceModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(column));
    }
    glVertexAttribPointer(InstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, Color)));
    [[maybe_unused]] GlDriverAllocations driver;
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(group.InstanceCount));
}

// Returns the number of draw calls, leaving out empty groups. Without instances it returns before
// touching any GL state.
int GlScenePass::Draw(const RenderFrame& frame, GlTextureCache& textures) {
    if (frame.Instances.empty()) {
        return 0;
    }
    BeginFrame(frame);
    int calls = 0;
    for (const engine::DrawGroup& group : frame.Groups) {
        if (group.InstanceCount > 0) {
            DrawGroup(group, textures);
            ++calls;
        }
    }
    // Sampler 0 hands unit 0 back to the textures' own filter and wrap settings; left bound, this
    // sampler would override them for whatever draws next.
    glBindVertexArray(0);
    glBindSampler(0, 0);
    return calls;
}

} // namespace engine
