// Window classes and windows: registration, creation, destruction, lookup, window longs and geometry.
#include "WindowSystem.h"

#include "errhandlingapi.h"
#include "processthreadsapi.h"

#include <algorithm>
#include <cstring>

using qmr::win::WindowClassRecord;
using qmr::win::WindowRecord;
using qmr::win::WindowSystem;

namespace {

// Keeps the tables of window classes and windows in WindowSystem and answers the calls that
// create, search, change and remove them. A class must be registered before a window can be made
// from it, and it cannot go while such a window exists. State is read and changed under
// WindowSystem::m_mutex, which is released before a message is sent, because window procedures
// call back into these functions. Creation and destruction therefore run in stages, with the
// record in the table while its procedure handles the messages. Text goes through messages that
// end in DefWindowProcW, which holds the default behaviour.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// Folds both sides, so class names and titles match without regard to case.
bool SameName(const std::wstring& a, LPCWSTR b) {
    return qmr::win::LowerCase(a) == qmr::win::LowerCase(b);
}

// Reads or writes one window long; false for an index the window does not have.
bool AccessLong(WindowRecord& window, int index, LONG_PTR* value, bool write, size_t width) {
    // `value` works both ways: it brings the new value in when writing and always carries the old
    // one out. The named indexes are negative, so they cannot collide with offsets into the extra
    // bytes.
    switch (index) {
    case GWLP_WNDPROC: {
        LONG_PTR old = reinterpret_cast<LONG_PTR>(window.proc);
        if (write)
            window.proc = reinterpret_cast<WNDPROC>(*value);
        *value = old;
        return true;
    }
    case GWLP_USERDATA:
    case GWLP_ID: {
        LONG_PTR& field = index == GWLP_USERDATA ? window.userData : window.id;
        LONG_PTR old = field;
        if (write)
            field = *value;
        *value = old;
        return true;
    }
    case GWLP_HINSTANCE: {
        LONG_PTR old = reinterpret_cast<LONG_PTR>(window.instance);
        if (write)
            window.instance = reinterpret_cast<HINSTANCE>(*value);
        *value = old;
        return true;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        DWORD& field = index == GWL_STYLE ? window.style : window.exStyle;
        // Going through LONG keeps the sign of the 32-bit style: 0x80000000 reads as -2147483648,
        // the same number GetWindowLongW returns.
        LONG_PTR old = static_cast<LONG>(field);
        if (write)
            field = static_cast<DWORD>(*value);
        *value = old;
        return true;
    }
    default:
        break;
    }
    // The negative test comes first, as the cast would turn -1 into a huge offset. The whole value
    // must fit: 8 bytes at index 4 need at least 12 extra bytes.
    if (index < 0 || static_cast<size_t>(index) + width > window.extra.size())
        return false;
    LONG_PTR old = 0;
    if (width == sizeof(LONG)) {
        LONG word = 0;
        // An offset need not be aligned for the type, hence memcpy instead of a pointer cast.
        std::memcpy(&word, window.extra.data() + index, sizeof word);
        old = word;
        if (write) {
            word = static_cast<LONG>(*value);
            std::memcpy(window.extra.data() + index, &word, sizeof word);
        }
    } else {
        std::memcpy(&old, window.extra.data() + index, sizeof old);
        if (write)
            std::memcpy(window.extra.data() + index, value, sizeof *value);
    }
    *value = old;
    return true;
}

// Common path of the four window-long calls. `value` is replaced by the old content and returned,
// so a set returns what was there before. Zero can be a stored value as well as a failure; only a
// failure sets the last error.
LONG_PTR WindowLong(HWND hwnd, int index, LONG_PTR value, bool write, size_t width) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!AccessLong(*window, index, &value, write, width)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return value;
}

// The style decides, not the parent field, which is also filled for an owned top-level window.
bool IsChild(const WindowRecord& window) {
    return (window.style & WS_CHILD) != 0;
}

// Whether two windows are in one z-order list (see GetWindow).
bool SameList(const WindowRecord& a, const WindowRecord& b) {
    if (IsChild(a) != IsChild(b))
        return false;
    // Children share a list only under the same parent. Top-level windows share one whatever their
    // owner, with message-only windows kept apart.
    if (IsChild(a))
        return a.parent == b.parent;
    return a.messageOnly == b.messageOnly;
}

// Handles only grow, so a higher handle is a newer window, i.e. higher in the z-order. Picks from the
// windows that pass `inList` the one on top (or at the bottom) among those above (or below) `pivot`;
// a null pivot means the whole list.
template <class Pred>
HWND PickInList(WindowSystem& system, Pred inList, HWND pivot, bool above, bool nearest) {
    // Scans the whole table, so the result does not depend on its iteration order. The caller
    // holds the lock, which keeps `best` valid during the scan.
    const auto pivotValue = reinterpret_cast<uintptr_t>(pivot);
    const WindowRecord* best = nullptr;
    for (const auto& [value, window] : system.m_windows) {
        if (window.destroying || !inList(window))
            continue;
        if (pivot != nullptr && (above ? value <= pivotValue : value >= pivotValue))
            continue;
        // With handles 2, 4, 6 and 8 and pivot 4, nearest above is 6 and nearest below is 2.
        // Without `nearest`, above picks 8, the top of the list.
        const auto bestValue = best != nullptr ? reinterpret_cast<uintptr_t>(best->hwnd) : 0;
        // Nearest to the pivot: the lowest above it or the highest below it.
        const bool higherWins = nearest ? !above : above;
        if (best == nullptr || (higherWins ? value > bestValue : value < bestValue))
            best = &window;
    }
    return best != nullptr ? best->hwnd : nullptr;
}

} // namespace

// Atoms and empty strings are refused as names, and a negative extra size is refused because
// CreateWindowExW casts it to an unsigned byte count.
extern "C" ATOM WINAPI RegisterClassW(const WNDCLASSW* wndClass) {
    if (wndClass == nullptr || wndClass->lpszClassName == nullptr ||
        qmr::win::IsAtom(wndClass->lpszClassName) || wndClass->lpszClassName[0] == L'\0' ||
        wndClass->lpfnWndProc == nullptr || wndClass->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    // The duplicate check and the insertion share one lock, so two threads cannot both register
    // the same name.
    if (system.FindClass(wndClass->lpszClassName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClassRecord record;
    record.name = wndClass->lpszClassName;
    record.proc = wndClass->lpfnWndProc;
    record.style = wndClass->style;
    record.windowExtra = wndClass->cbWndExtra;
    record.instance = wndClass->hInstance;
    record.atom = system.m_nextAtom++;
    // The key is lower case for case-blind lookup, while the record keeps the spelling it was
    // registered with.
    system.m_classes[qmr::win::LowerCase(record.name)] = record;
    return record.atom;
}

extern "C" BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowClassRecord* record = system.FindClass(className);
    if (record == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows refer to their class by name. One still being destroyed counts too, until its record
    // is erased.
    for (auto& [value, window] : system.m_windows) {
        if (qmr::win::LowerCase(window.className) == qmr::win::LowerCase(record->name)) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    system.m_classes.erase(qmr::win::LowerCase(record->name));
    return TRUE;
}

// Works in three stages: check the arguments and insert the record under the lock, fill
// CREATESTRUCTW from the adjusted values, then send WM_NCCREATE and WM_CREATE unlocked. Either
// message can call the creation off.
extern "C" HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                                       int x, int y, int width, int height, HWND parent, HMENU menu,
                                       HINSTANCE instance, LPVOID param) {
    auto& system = WindowSystem::Get();
    HWND hwnd = nullptr;
    CREATESTRUCTW create{};
    std::wstring classText;
    // HWND_MESSAGE is a marker and not a window, so it becomes a flag and the parent is cleared
    // before the lookup. WS_CHILD combined with it therefore fails as a child without a parent.
    bool messageOnly = parent == HWND_MESSAGE;
    if (messageOnly)
        parent = nullptr;
    {
        std::lock_guard<std::mutex> lock(system.m_mutex);
        WindowClassRecord* cls = system.FindClass(className);
        if (cls == nullptr) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent != nullptr && system.Find(parent) == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) != 0 && parent == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        // A default x also discards the given y.
        if (x == CW_USEDEFAULT) {
            x = 0;
            y = 0;
        }
        // A default width gives the full 800 by 480 screen and discards the given height.
        if (width == CW_USEDEFAULT) {
            width = kScreenWidth;
            height = kScreenHeight;
        }
        // Negative sizes become 0, so right and bottom never start out left of or above the
        // origin.
        width = std::max(width, 0);
        height = std::max(height, 0);

        WindowRecord window;
        window.hwnd = reinterpret_cast<HWND>(system.m_nextHandle);
        system.m_nextHandle += 2; // handles only grow, so a stale handle never names a new window
        window.className = cls->name;
        window.title = windowName != nullptr ? windowName : L"";
        window.proc = cls->proc;
        window.style = style;
        window.exStyle = exStyle;
        window.rect = RECT{x, y, x + width, y + height};
        window.parent = parent;
        // For a child the menu argument carries its numeric id, which GWLP_ID reads back.
        window.id = (style & WS_CHILD) != 0 ? reinterpret_cast<LONG_PTR>(menu) : 0;
        window.instance = instance;
        window.messageOnly = messageOnly;
        window.extra.assign(static_cast<size_t>(cls->windowExtra), 0);
        // The creating thread owns the window: its queue receives the messages, and DestroyWindow
        // accepts calls from that thread only.
        window.queue = system.CurrentQueue();
        window.threadId = window.queue->m_threadId;
        hwnd = window.hwnd;
        // Copied while the lock still protects `cls`; the name is needed below when the class was
        // given as an atom.
        classText = cls->name;
        // The record goes in before the first message, so the procedure can already use the
        // handle, for example to set its window longs.
        system.m_windows.emplace(reinterpret_cast<uintptr_t>(hwnd), std::move(window));
    }

    // The procedure sees the adjusted position and size, not CW_USEDEFAULT, and a null parent for
    // a message-only window.
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = qmr::win::IsAtom(className) ? classText.c_str() : className;
    create.dwExStyle = exStyle;

    // Zero refuses the window, and its record goes without WM_DESTROY or WM_NCDESTROY.
    // DefWindowProcW answers TRUE, so a procedure that handles this message itself must return
    // nonzero too.
    if (SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
        std::lock_guard<std::mutex> lock(system.m_mutex);
        system.m_windows.erase(reinterpret_cast<uintptr_t>(hwnd));
        return nullptr;
    }
    // By now the procedure has accepted WM_NCCREATE, so a refusal takes the full DestroyWindow
    // path and it can release what it set up.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

// Marks the window and drops its pending work under the lock, then sends WM_DESTROY, destroys the
// children, sends WM_NCDESTROY and finally erases the record.
extern "C" BOOL WINAPI DestroyWindow(HWND hwnd) {
    auto& system = WindowSystem::Get();
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> lock(system.m_mutex);
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (window->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A procedure that calls DestroyWindow again while handling WM_DESTROY ends here; without
        // this the two would recurse.
        if (window->destroying)
            return TRUE;
        // From here on SetTimer and Invalidate refuse the window, and FindWindowW and GetWindow
        // skip it, so nothing dropped below is added again by them.
        window->destroying = true;
        window->hasUpdate = false;
        auto& timers = system.m_timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [hwnd](const qmr::win::TimerRecord& t) { return t.hwnd == hwnd; }),
                     timers.end());
        auto& posted = window->queue->m_posted;
        posted.erase(
            std::remove_if(posted.begin(), posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
            posted.end());
        // Collects handles, not pointers to records, because records can disappear once the lock
        // is released.
        for (auto& [value, other] : system.m_windows)
            if (other.parent == hwnd)
                children.push_back(other.hwnd);
    }
    // The parent hears WM_DESTROY while its children still exist, and WM_NCDESTROY after they have
    // been dealt with.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : children)
        DestroyWindow(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> lock(system.m_mutex);
    // Erased only after WM_NCDESTROY, so the procedure can still read its window longs in that
    // last message.
    system.m_windows.erase(reinterpret_cast<uintptr_t>(hwnd));
    return TRUE;
}

extern "C" BOOL WINAPI IsWindow(HWND hwnd) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    return system.Find(hwnd) != nullptr ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hwnd) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr)
        return FALSE;
    // Walks up the parent chain: a window with WS_VISIBLE set still counts as hidden when one
    // above it lacks the bit.
    for (; window != nullptr; window = window->parent != nullptr ? system.Find(window->parent) : nullptr)
        if ((window->style & WS_VISIBLE) == 0)
            return FALSE;
    return TRUE;
}

// A null class name or title matches everything. Of several matches the highest handle wins.
extern "C" HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    std::wstring wantedClass;
    if (className != nullptr) {
        // An atom is turned into the class name first, since windows store the name and not the
        // atom.
        if (qmr::win::IsAtom(className)) {
            WindowClassRecord* cls = system.FindClass(className);
            if (cls == nullptr)
                return nullptr;
            wantedClass = cls->name;
        } else {
            wantedClass = className;
        }
    }
    // The newest matching top-level window, as the one on top.
    const WindowRecord* found = nullptr;
    for (const auto& [value, window] : system.m_windows) {
        if (window.parent != nullptr || window.destroying || window.messageOnly)
            continue;
        if (className != nullptr && !SameName(window.className, wantedClass.c_str()))
            continue;
        if (windowName != nullptr && !SameName(window.title, windowName))
            continue;
        if (found == nullptr || value > reinterpret_cast<uintptr_t>(found->hwnd))
            found = &window;
    }
    return found != nullptr ? found->hwnd : nullptr;
}

// Null means either no parent or a bad handle; only the bad handle sets the last error.
extern "C" HWND WINAPI GetParent(HWND hwnd) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window->parent;
}

extern "C" HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const WindowRecord& self = *window;
    // The window itself passes this test too; for next and previous, the pivot comparison in
    // PickInList leaves it out.
    auto sibling = [&self](const WindowRecord& other) { return SameList(self, other); };
    switch (cmd) {
    case GW_HWNDFIRST:
        return PickInList(system, sibling, nullptr, true, false);
    case GW_HWNDLAST:
        return PickInList(system, sibling, nullptr, false, false);
    // Next means further down the z-order, that is, the closest lower handle.
    case GW_HWNDNEXT:
        return PickInList(system, sibling, hwnd, false, true);
    case GW_HWNDPREV:
        return PickInList(system, sibling, hwnd, true, true);
    case GW_OWNER:
        // A top-level window made with a parent is owned by it; a child has a parent, not an owner.
        return IsChild(self) ? nullptr : self.parent;
    // The topmost child is the newest one, so walking on with GW_HWNDNEXT visits children from
    // newest to oldest.
    case GW_CHILD:
        return PickInList(
            system, [hwnd](const WindowRecord& other) { return IsChild(other) && other.parent == hwnd; },
            nullptr, true, false);
    default:
        SetLastError(ERROR_INVALID_GW_COMMAND);
        return nullptr;
    }
}

extern "C" DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The table holds windows of this process only, so the current process id is the answer for
    // each of them.
    if (processId != nullptr)
        *processId = GetCurrentProcessId();
    return window->threadId;
}

extern "C" LONG_PTR WINAPI GetWindowLongPtrW(HWND hwnd, int index) {
    return WindowLong(hwnd, index, 0, false, sizeof(LONG_PTR));
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return WindowLong(hwnd, index, value, true, sizeof(LONG_PTR));
}

// The narrower width matters only for the extra bytes, where it reads 4 of them. Named values are
// fetched whole and cut to their low 32 bits, so a pointer needs GetWindowLongPtrW.
extern "C" LONG WINAPI GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(WindowLong(hwnd, index, 0, false, sizeof(LONG)));
}

extern "C" LONG WINAPI SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(WindowLong(hwnd, index, value, true, sizeof(LONG)));
}

extern "C" BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the procedure, which may act on the text or refuse it; the title changes once
    // DefWindowProcW gets the message. No lock is held, since that handler takes it.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

extern "C" int WINAPI GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Ends the buffer up front, so the caller has an empty string if the window is unknown or the
    // procedure writes nothing.
    buffer[0] = L'\0';
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// No frame is subtracted: the client area is as large as the window, moved to 0,0.
extern "C" BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr || rect == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

extern "C" BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr || rect == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A child's rectangle is kept relative to its parent's client area; screen coordinates add the parents'.
    RECT screen = window->rect;
    // Each step adds one parent's origin: a child at left 10, top 20 in a parent at 100,50 ends up
    // at 110,70.
    for (WindowRecord* up = window->parent != nullptr ? system.Find(window->parent) : nullptr; up != nullptr;
         up = up->parent != nullptr ? system.Find(up->parent) : nullptr) {
        screen.left += up->rect.left;
        screen.right += up->rect.left;
        screen.top += up->rect.top;
        screen.bottom += up->rect.top;
    }
    *rect = screen;
    return TRUE;
}

extern "C" BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    {
        auto& system = WindowSystem::Get();
        std::lock_guard<std::mutex> lock(system.m_mutex);
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        // The update area is in client coordinates, so a move alone leaves it as it is and only a
        // smaller size cuts it. {0,0,100,100} becomes {0,0,60,40} in a 60 by 40 window; an area
        // wholly outside is dropped.
        if (window->hasUpdate) {
            RECT client{0, 0, std::max(width, 0), std::max(height, 0)};
            RECT clipped{};
            window->hasUpdate = IntersectRect(&clipped, &window->update, &client) != FALSE;
            window->update = clipped;
        }
    }
    // Done after the block has released the mutex, because InvalidateRect locks it again.
    if (repaint)
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// Returns the earlier visibility, not success, so FALSE is normal for a window that was hidden.
extern "C" BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    auto& system = WindowSystem::Get();
    std::lock_guard<std::mutex> lock(system.m_mutex);
    WindowRecord* window = system.Find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL wasVisible = (window->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    // Only SW_HIDE clears the bit; every other command simply shows the window.
    if (command == SW_HIDE)
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    else
        window->style |= WS_VISIBLE;
    return wasVisible;
}

extern "C" LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Nonzero lets CreateWindowExW carry on.
    case WM_NCCREATE:
        return TRUE;
    // Clears the whole update area; otherwise it would still be pending after the message was
    // handled.
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        auto& system = WindowSystem::Get();
        std::lock_guard<std::mutex> lock(system.m_mutex);
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr)
            return FALSE;
        auto text = reinterpret_cast<LPCWSTR>(lParam);
        window->title = text != nullptr ? text : L"";
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        auto& system = WindowSystem::Get();
        std::lock_guard<std::mutex> lock(system.m_mutex);
        WindowRecord* window = system.Find(hwnd);
        if (window == nullptr)
            return 0;
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(window->title.size());
        auto buffer = reinterpret_cast<LPWSTR>(lParam);
        // The zero test also protects `wParam - 1` below, which would wrap to a huge count.
        if (buffer == nullptr || wParam == 0)
            return 0;
        // One place is kept for the terminator: the title "Hello" with room for 4 gives "Hel" and
        // returns 3.
        size_t count = std::min<size_t>(window->title.size(), wParam - 1);
        std::wmemcpy(buffer, window->title.data(), count);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    // Zero is also what WM_CREATE needs to succeed, as only -1 stops creation.
    default:
        return 0;
    }
}

// Calls the procedure directly on the current thread, with no lock and no queue. A procedure
// installed through SetWindowLongPtrW can pass messages on this way to the one that call returned.
extern "C" LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    if (proc == nullptr)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}
