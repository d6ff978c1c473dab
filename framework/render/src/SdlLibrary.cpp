// SdlLibrary: dlopen of SDL2's run-time library by its soname and dlsym of each call.
#include "SdlLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace qmr::render {

namespace {
constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

struct LoadedSdl {
    SdlLibrary calls;
    bool complete = false;
    std::string error;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& error) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string(kSdlSoname) + " has no " + name;
        return false;
    }
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return true;
}

LoadedSdl Load() {
    LoadedSdl loaded;
    // Kept for the life of the process: SDL's video drivers keep threads and handlers of their own.
    void* handle = dlopen(kSdlSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        loaded.error = std::string("SDL2 is not installed (") + (why != nullptr ? why : kSdlSoname) + ")";
        return loaded;
    }
// dlsym hands out function addresses as object pointers; POSIX guarantees the two have one form.
#define QMR_SDL_RESOLVE(name)                                                                                \
    if (!Resolve(handle, #name, loaded.calls.name, loaded.error))                                            \
        return loaded;
    QMR_SDL_CALLS(QMR_SDL_RESOLVE)
#undef QMR_SDL_RESOLVE
    loaded.complete = true;
    return loaded;
}
} // namespace

const SdlLibrary* LoadSdlLibrary(std::string& error) {
    static std::once_flag once;
    static LoadedSdl loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.complete) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace qmr::render
