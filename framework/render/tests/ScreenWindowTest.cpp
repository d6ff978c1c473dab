// The screen window on SDL's dummy video driver: it opens, shows a frame and turns mouse events into touches.
#include "qmr/render/Renderer.h"
#include "qmr/render/ScreenWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using qmr::render::ScreenWindow;

namespace {
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
} // namespace

TEST(ScreenWindow, the_mouse_is_a_finger_moves_count_only_while_pressed_and_closing_ends_polling) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ScreenWindow window;
    std::string error;
    ASSERT_TRUE(window.Open("test", 80, 48, error)) << error;
    qmr::render::Renderer frame(80, 48);
    window.Present(frame);

    std::vector<ScreenWindow::Touch> touches;
    ASSERT_TRUE(window.Poll(touches)); // whatever the driver queued at start
    touches.clear();
    PushMouse(SDL_MOUSEMOTION, 1, 1); // no button held: not a touch
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMouse(SDL_MOUSEMOTION, 12, 22);
    PushMouse(SDL_MOUSEBUTTONUP, 14, 24);
    EXPECT_TRUE(window.Poll(touches));
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].kind, ScreenWindow::Touch::Down);
    EXPECT_EQ(touches[0].pt.x, 10);
    EXPECT_EQ(touches[1].kind, ScreenWindow::Touch::Move);
    EXPECT_EQ(touches[1].pt.y, 22);
    EXPECT_EQ(touches[2].kind, ScreenWindow::Touch::Up);
    EXPECT_EQ(touches[2].pt.x, 14);

    // Keys come by name, when asked for.
    std::vector<std::string> keys;
    for (SDL_Keycode code : {SDLK_F1, SDLK_q, SDLK_KP_3, SDLK_RETURN}) {
        SDL_Event key = {};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = code;
        ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    }
    EXPECT_TRUE(window.Poll(touches, &keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"F1", "Q", "Keypad 3", "Return"}));

    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.Poll(touches));
}
