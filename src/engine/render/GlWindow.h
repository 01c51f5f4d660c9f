#pragma once
// An SDL window with an OpenGL ES 3.0 context: a resizable portrait window on a desktop, or, offscreen, a
// hidden one on SDL's offscreen driver, which needs no display (Mesa renders through EGL).

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string Title = "Gridmill";
    // A phone's portrait shape at half of 1080 x 1920.
    int Width = 540;
    int Height = 960;
    // No display needed; nothing is shown, frames are read back.
    bool Offscreen = false;
    bool Resizable = true;
    // Wait for the display's refresh; off for offscreen runs and measurements.
    bool VSync = true;
    // Asks GL for errors after every frame. Off by default: each question is a round trip to the GPU (in a
    // browser it stalls the page), so it is for hunting a fault, not for play. GRIDMILL_GL_CHECKS=1 in the
    // environment turns it on as well.
    bool CheckErrorsEveryFrame = false;
};

class GlWindow {
public:
    // Null, with the reason in `error`, when there is no video device or no GL ES 3.0 context.
    static std::unique_ptr<GlWindow> Create(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Sdl() const { return _window; }
    // Size of the drawing surface in pixels (larger than the window's size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void MakeCurrent() const;
    void Swap() const;
    // "OpenGL ES 3.2 Mesa ..." and the like, for the log.
    const std::string& Description() const { return _description; }

private:
    GlWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::string _description;
};

} // namespace engine
