// SdlLibrary: SDL2, loaded when the first screen window opens, so that a run without a window (scripts,
// tests, benchmarks) neither loads SDL nor the sound, bus and display libraries it pulls in.
#pragma once

#include <SDL.h>

#include <string>

namespace qmr::render {

// The SDL calls the screen window makes.
#define QMR_SDL_CALLS(X)                                                                                     \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetCurrentVideoDriver)                                                                             \
    X(SDL_GetKeyName)                                                                                        \
    X(SDL_SetWindowTitle)                                                                                    \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_CreateRenderer)                                                                                    \
    X(SDL_DestroyRenderer)                                                                                   \
    X(SDL_CreateTexture)                                                                                     \
    X(SDL_DestroyTexture)                                                                                    \
    X(SDL_UpdateTexture)                                                                                     \
    X(SDL_RenderClear)                                                                                       \
    X(SDL_RenderCopy)                                                                                        \
    X(SDL_RenderPresent)                                                                                     \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_WaitEventTimeout)

struct SdlLibrary {
#define QMR_SDL_POINTER(name) decltype(&::name) name = nullptr;
    QMR_SDL_CALLS(QMR_SDL_POINTER)
#undef QMR_SDL_POINTER
};

// The loaded library with every call resolved, loaded once for the process; null with a reason when SDL2
// is not installed or lacks a call.
const SdlLibrary* LoadSdlLibrary(std::string& error);

} // namespace qmr::render
