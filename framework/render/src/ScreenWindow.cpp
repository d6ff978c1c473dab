// ScreenWindow: SDL2 window, streaming texture updated from the Cairo frame, mouse as the finger.
#include "qmr/render/ScreenWindow.h"

#include "qmr/render/Renderer.h"

#include "SdlLibrary.h"

#include <cairo.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace qmr::render {

namespace {
// Set by the first Open that loads SDL; every other call comes after an Open that did.
const SdlLibrary* sdl = nullptr;
} // namespace

// Releases in reverse order of creation. Each member is set only once its step in Open has
// succeeded, so this also cleans up after an Open that stopped halfway.
ScreenWindow::~ScreenWindow() {
    if (m_texture != nullptr)
        sdl->SDL_DestroyTexture(static_cast<SDL_Texture*>(m_texture));
    if (m_renderer != nullptr)
        sdl->SDL_DestroyRenderer(static_cast<SDL_Renderer*>(m_renderer));
    if (m_window != nullptr)
        sdl->SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    if (m_sdl)
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool ScreenWindow::Open(const std::string& title, int width, int height, std::string& error) {
    // The library pointer is shared by all windows, so a later Open skips loading; after a failed
    // load it stays null and the next Open asks again.
    if (sdl == nullptr && (sdl = LoadSdlLibrary(error)) == nullptr)
        return false;
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + sdl->SDL_GetError();
        return false;
    }
    // Set at once, so that the destructor balances the initialisation even if a later step fails.
    m_sdl = true;
    const char* driver = sdl->SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // SDL may fall back to a driver that shows nothing. That counts as failure unless
    // SDL_VIDEODRIVER names that driver, ignoring case: "dummy" with the variable unset is
    // refused, with "Dummy" it is accepted.
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (asked == nullptr || strcasecmp(asked, driver) != 0)) {
        error = std::string("no display (SDL found only its invisible \"") + driver + "\" driver)";
        return false;
    }
    SDL_Window* window = sdl->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               width, height, 0);
    if (window == nullptr) {
        error = std::string("no window: ") + sdl->SDL_GetError();
        return false;
    }
    m_window = window;
    SDL_Renderer* renderer = sdl->SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        error = std::string("no window renderer: ") + sdl->SDL_GetError();
        return false;
    }
    m_renderer = renderer;
    // Present fills the whole texture from the frame, so width and height must not exceed the
    // frame's.
    SDL_Texture* texture = sdl->SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) {
        error = std::string("no texture: ") + sdl->SDL_GetError();
        return false;
    }
    m_texture = texture;
    return true;
}

// Empties the event queue and appends to the lists without clearing them. Events after a quit are
// still collected before false is returned. SDL must have been loaded by Open, as the pointer is
// not tested here.
bool ScreenWindow::Poll(std::vector<Touch>& touches, std::vector<std::string>* keys) {
    SDL_Event e;
    bool open = true;
    while (sdl->SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
            if (keys != nullptr)
                keys->push_back(sdl->SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_down = true;
                touches.push_back({Touch::Down, {e.button.x, e.button.y}});
            }
            break;
        case SDL_MOUSEMOTION:
            // Mouse movement counts as a finger only while the left button is held. The flag is a
            // member, so a drag may span several calls.
            if (m_down)
                touches.push_back({Touch::Move, {e.motion.x, e.motion.y}});
            break;
        case SDL_MOUSEBUTTONUP:
            // An Up is reported only after a Down, so a release whose press was not seen here is
            // dropped.
            if (e.button.button == SDL_BUTTON_LEFT && m_down) {
                m_down = false;
                touches.push_back({Touch::Up, {e.button.x, e.button.y}});
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void ScreenWindow::SetTitle(const std::string& title) {
    if (m_window != nullptr)
        sdl->SDL_SetWindowTitle(static_cast<SDL_Window*>(m_window), title.c_str());
}

void ScreenWindow::Present(const Renderer& renderer) {
    // The texture is the last thing Open creates, so having it means the window and renderer exist
    // too.
    if (m_texture == nullptr)
        return;
    cairo_surface_t* surface = renderer.Surface();
    cairo_surface_flush(surface);
    // Cairo's RGB24 is 32-bit native-endian xRGB, the same layout as ARGB8888 here.
    sdl->SDL_UpdateTexture(static_cast<SDL_Texture*>(m_texture), nullptr,
                           cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    // SDL does not promise to keep the back buffer after a present, so the full picture is drawn
    // again each time.
    sdl->SDL_RenderClear(static_cast<SDL_Renderer*>(m_renderer));
    sdl->SDL_RenderCopy(static_cast<SDL_Renderer*>(m_renderer), static_cast<SDL_Texture*>(m_texture), nullptr,
                        nullptr);
    sdl->SDL_RenderPresent(static_cast<SDL_Renderer*>(m_renderer));
}

void ScreenWindow::Wait(int ms) {
    // With a null event SDL leaves what arrived in the queue for Poll. The wait ends early when an
    // event comes, and without SDL loaded it returns at once.
    if (sdl != nullptr)
        sdl->SDL_WaitEventTimeout(nullptr, ms);
}

} // namespace qmr::render
