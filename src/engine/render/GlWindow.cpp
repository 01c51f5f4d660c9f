/*
 * Opens an SDL window with an OpenGL ES context and ties both to one object's lifetime. Create
 * starts SDL video, sets the context attributes, then makes the window and its context; a failure
 * at any of these three stages returns null with SDL's reason. The destructor undoes the steps in
 * reverse order, which also cleans up when context creation fails halfway.
 */
#include "engine/render/GlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace engine {

std::unique_ptr<GlWindow> GlWindow::Create(const WindowOptions& options, std::string& error) {
    // SDL picks its video driver during initialisation, so the hint must come first; with video
    // already running it would come too late.
    if (options.Offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlWindow> window(new GlWindow());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into its own framebuffer, so the window's surface needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.Offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= options.Resizable && !options.Offscreen ? SDL_WINDOW_RESIZABLE : 0;
    window->_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.Width, options.Height, flags);
    if (!window->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // The destructor quits video only when a window exists, so this path has to balance the
        // SDL_InitSubSystem call itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
    // current.
    SDL_GL_SetSwapInterval(options.VSync && !options.Offscreen ? 1 : 0);
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString can return null, and building a std::string from null is undefined.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    window->_description = text(GL_VERSION) + " on " + text(GL_RENDERER);
    return window;
}

GlWindow::~GlWindow() {
    if (_context) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void GlWindow::MakeCurrent() const {
    SDL_GL_MakeCurrent(_window, _context);
}

void GlWindow::Swap() const {
    SDL_GL_SwapWindow(_window);
}

} // namespace engine
