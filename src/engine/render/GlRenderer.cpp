/*
 * Owns the window and the GL passes and runs a frame through them: clear, scene, 2D layer, copy to
 * the window, swap. Create is the way in; it makes the window first, because Init needs its
 * context for the shaders and buffers. Scene and overlay share one texture cache. The context is
 * made current at the start of each frame, read-back and teardown, so other code may switch
 * contexts in between.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlDriverAllocations.h"
#include "engine/render/GlFramebuffer.h"
#include "engine/render/GlOverlayPass.h"
#include "engine/render/GlScenePass.h"
#include "engine/render/GlTextureCache.h"

#include <GLES3/gl3.h>
#include <cstdio>
#include <cstdlib>

namespace engine {

GlRenderer::GlRenderer(std::unique_ptr<GlWindow> window) : _window(std::move(window)) {}

GlRenderer::~GlRenderer() {
    // Deleting GL objects acts on the current context, so it has to be this window's. The window
    // itself is destroyed after this body, as a member.
    _window->MakeCurrent();
    _overlay.reset();
    _scene.reset();
    _framebuffer.reset();
    _textures.reset();
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const WindowOptions& options, std::string& error) {
    // Everything of ours made here is owned by the renderer and freed with it.
    [[maybe_unused]] GlDriverAllocations driver;
    std::unique_ptr<GlWindow> window = GlWindow::Create(options, error);
    if (!window) {
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(window)));
    // The variable only has to exist; its value is not looked at.
    renderer->_checkErrorsEveryFrame = options.CheckErrorsEveryFrame || std::getenv("GRIDMILL_GL_CHECKS");
    if (!renderer->Init(error)) {
        return nullptr;
    }
    renderer->LogGlError();
    Log::Info("Renderer: " + renderer->_window->Description());
    return renderer;
}

bool GlRenderer::Init(std::string& error) {
    _window->MakeCurrent();
    _textures = std::make_unique<GlTextureCache>();
    _framebuffer = std::make_unique<GlFramebuffer>();
    _scene = std::make_unique<GlScenePass>();
    _overlay = std::make_unique<GlOverlayPass>();
    if (!_scene->Init(error) || !_overlay->Init(error)) {
        return false;
    }
    if (!_framebuffer->Bind(Width(), Height())) {
        error = "the frame's framebuffer is incomplete";
        return false;
    }
    return true;
}

int GlRenderer::Width() const {
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    return w;
}

int GlRenderer::Height() const {
    int w = 0, h = 0;
    _window->DrawableSize(w, h);
    return h;
}

void GlRenderer::Render(const RenderFrame& frame) {
    _window->MakeCurrent();
    int width = 0, height = 0;
    _window->DrawableSize(width, height);
    // The size is tested before Bind, so a minimised window does not remake the framebuffer at
    // zero size and the last picture stays readable. The statistics also keep their previous
    // values.
    if (width <= 0 || height <= 0 || !_framebuffer->Bind(width, height)) {
        // A minimised window has nothing to draw into.
        return;
    }
    glViewport(0, 0, width, height);
    // glClear leaves depth untouched while the depth mask is off.
    glDepthMask(GL_TRUE);
    glClearColor(frame.ClearColor.r, frame.ClearColor.g, frame.ClearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    _stats = {};
    if (frame.HasCamera) {
        _stats.SceneDrawCalls = _scene->Draw(frame, *_textures);
        _stats.Instances = static_cast<int>(frame.Instances.size());
    }
    _stats.DrawCalls = _stats.SceneDrawCalls;
    if (frame.Overlay) {
        _stats.DrawCalls += _overlay->Draw(*frame.Overlay, width, height, *_textures);
    }
    _framebuffer->BlitToWindow();
    _window->Swap();
    _textures->Sweep();
    _drawn = true;

    if (_checkErrorsEveryFrame) {
        LogGlError();
    }
}

void GlRenderer::LogGlError() {
    // glGetError also resets the flag it returns, so it is called even after the one error has
    // been logged.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !_errorLogged) {
        // Once: a broken state repeats every frame and would drown the log.
        char code[16];
        std::snprintf(code, sizeof(code), "0x%04X", e);
        Log::Error(std::string("Renderer: GL error ") + code);
        _errorLogged = true;
    }
}

std::shared_ptr<Texture> GlRenderer::ReadLastFrame() {
    // Init already creates the framebuffer, so Read alone would return a picture that was never
    // drawn.
    if (!_drawn) {
        return nullptr;
    }
    _window->MakeCurrent();
    return _framebuffer->Read();
}

} // namespace engine
