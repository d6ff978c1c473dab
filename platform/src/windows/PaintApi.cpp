// Update areas: InvalidateRect and friends, UpdateWindow, and the host's TakeUpdateRect.
#include "WindowSystem.h"

#include "errhandlingapi.h"
#include "processthreadsapi.h"
#include "qmr/window.h"

using qmr::win::WindowRecord;
using qmr::win::WindowSystem;

namespace {

// Keeps one pending update rectangle per window, in client coordinates that start at 0,0, and
// merges each new invalidation into it. Invalidate does the merging for InvalidateRect;
// ValidateRect and TakeUpdateRect clear the area, while UpdateWindow turns a pending one into a
// WM_PAINT message. The entry points take WindowSystem::m_mutex themselves, so the two helpers
// here expect it to be held already.
RECT ClientOf(const WindowRecord& window) {
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// Adds a client-area rectangle (NULL: the whole client area) to the window's update area.
void Invalidate(WindowRecord& window, const RECT* rect, BOOL erase) {
    // A window being torn down takes no new area, since DestroyWindow has already dropped its
    // pending one.
    if (window.destroying)
        return;
    RECT client = ClientOf(window);
    RECT area{};
    if (rect == nullptr) {
        area = client;
    } else if (IntersectRect(&area, rect, &client) == FALSE) {
        return;
    }
    if (IsRectEmpty(&area))
        return;
    // The union is a bounding box, so {0,0,10,10} followed by {20,20,30,30} leaves {0,0,30,30},
    // gap included.
    if (window.hasUpdate)
        UnionRect(&window.update, &window.update, &area);
    else
        window.update = area;
    window.hasUpdate = true;
    // One request to erase holds for the merged area until it is validated or taken.
    window.erase = window.erase || erase != FALSE;
    // The owning thread may be asleep on its queue and has to wake to see the new area.
    window.queue->m_wake.notify_all();
}

} // namespace

extern "C" BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    if (hwnd == nullptr) {
        // As on the unit: NULL invalidates every window.
        for (auto& [value, window] : system.m_windows)
            Invalidate(window, nullptr, erase);
        return TRUE;
    }
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Invalidate(*window, rect, erase);
    return TRUE;
}

extern "C" BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!window->hasUpdate)
        return TRUE;
    // The area is kept as one rectangle: only a rectangle that covers all of it validates it.
    RECT covered{};
    // The union equals `rect` only if `rect` contains the whole update area. With {10,10,50,50}
    // pending, {0,0,100,100} clears it, but {0,0,30,100} gives {0,0,50,100} and leaves everything
    // pending.
    if (rect == nullptr || (UnionRect(&covered, rect, &window->update) && EqualRect(&covered, rect))) {
        window->hasUpdate = false;
        window->erase = false;
        window->update = RECT{};
    }
    return TRUE;
}

extern "C" BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (rect != nullptr)
        *rect = window->hasUpdate ? window->update : RECT{};
    return window->hasUpdate ? TRUE : FALSE;
}

extern "C" BOOL WINAPI UpdateWindow(HWND hwnd) {
    bool pending = false;
    {
        auto& system = WindowSystem::Get();
        std::lock_guard<std::mutex> lock(system.m_mutex);
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        pending = window->hasUpdate;
    }
    // Sent after the lock is released: the window procedure may call ValidateRect, which takes the
    // same non-recursive mutex.
    if (pending)
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

namespace qmr {

// Reads and clears under one lock, so an invalidation arriving afterwards stays for the next call.
// Either output may be null; an unknown window reports no area.
bool TakeUpdateRect(HWND hwnd, RECT* rect, bool* erase) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    bool had = window != nullptr && window->hasUpdate;
    if (rect != nullptr)
        *rect = had ? window->update : RECT{};
    if (erase != nullptr)
        *erase = had && window->erase;
    if (had) {
        window->hasUpdate = false;
        window->erase = false;
        window->update = RECT{};
    }
    return had;
}

} // namespace qmr
