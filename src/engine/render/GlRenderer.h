#pragma once
// The OpenGL ES 3.0 back end: draws the scene and the 2D layer into its own framebuffer, copies it to the
// window and keeps it for read-back. Works in a desktop window or offscreen on SDL's offscreen driver.

#include "engine/render/GlWindow.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class GlFramebuffer;
class GlOverlayPass;
class GlScenePass;
class GlTextureCache;

class GlRenderer : public RenderBackend {
public:
    // Null, with the reason in `error`, when no window or GL ES 3.0 context can be had here.
    static std::unique_ptr<GlRenderer> Create(const WindowOptions& options, std::string& error);
    ~GlRenderer() override;

    void Render(const RenderFrame& frame) override;
    RenderStats LastStats() const override { return _stats; }
    int Width() const override;
    int Height() const override;
    std::shared_ptr<Texture> ReadLastFrame() override;

    GlWindow& Window() { return *_window; }

private:
    explicit GlRenderer(std::unique_ptr<GlWindow> window);
    bool Init(std::string& error);
    // Logs the first GL error seen, once.
    void LogGlError();

    // Declared first so it goes last: the GL objects below need its context to be deleted.
    std::unique_ptr<GlWindow> _window;
    std::unique_ptr<GlTextureCache> _textures;
    std::unique_ptr<GlFramebuffer> _framebuffer;
    std::unique_ptr<GlScenePass> _scene;
    std::unique_ptr<GlOverlayPass> _overlay;
    RenderStats _stats;
    bool _drawn = false;
    bool _errorLogged = false;
    bool _checkErrorsEveryFrame = false;
};

} // namespace engine
