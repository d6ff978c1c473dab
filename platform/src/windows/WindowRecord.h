// What the window system keeps of a window class and of a window.
#pragma once

#include "winuser.h"

#include "MessageQueue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qmr::win {

struct WindowClassRecord {
    std::wstring name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
};

struct WindowRecord {
    HWND hwnd = nullptr;
    std::wstring className;
    std::wstring title;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{}; // in the parent's client coordinates (screen for top-level windows)
    HWND parent = nullptr;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;
    DWORD threadId = 0;
    std::shared_ptr<MessageQueue> queue;
    RECT update{}; // client coordinates; valid when hasUpdate
    bool hasUpdate = false;
    bool erase = false;
    bool destroying = false;
    bool messageOnly = false; // made with HWND_MESSAGE as parent: never found by FindWindowW
};

} // namespace qmr::win
