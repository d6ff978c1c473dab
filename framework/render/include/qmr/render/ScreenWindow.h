// ScreenWindow: an SDL2 window that shows a renderer's frame and turns the mouse into a finger.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qmr::render {

class Renderer;

class ScreenWindow {
public:
    struct Touch {
        enum Kind { Down, Move, Up } kind;
        POINT pt; // screen coordinates of the frame
    };

    ScreenWindow() = default;
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Opens a window of the frame's size; false with a reason (no display, no video driver). SDL's
    // invisible drivers ("offscreen", "dummy") count as no display unless SDL_VIDEODRIVER names them.
    bool Open(const std::string& title, int width, int height, std::string& error);
    // Takes the waiting events: touches are appended (a move only while the button is held), and the names
    // of the keys pressed ("F1", "Escape", "Q", "1", "Keypad 1", "Return") when keys is given; false once
    // the window is closed.
    bool Poll(std::vector<Touch>& touches, std::vector<std::string>* keys = nullptr);
    void SetTitle(const std::string& title);
    // Shows the frame.
    void Present(const Renderer& renderer);
    // Sleeps up to ms for the next event.
    void Wait(int ms);

private:
    void* m_window = nullptr; // SDL_Window
    void* m_renderer = nullptr;
    void* m_texture = nullptr;
    bool m_down = false;
    bool m_sdl = false;
};

} // namespace qmr::render
