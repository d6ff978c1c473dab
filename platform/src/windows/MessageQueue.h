// A thread's message queue and the sent messages waiting in it.
#pragma once

#include "winuser.h"

#include <condition_variable>
#include <deque>
#include <memory>

namespace qmr::win {

class MessageQueue;

// A SendMessageW waiting for another thread's window procedure.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<MessageQueue> sender;
};

// One thread's queue; made on the thread's first use of the window system.
class MessageQueue {
public:
    DWORD m_threadId = 0;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::condition_variable m_wake; // waited on with WindowSystem::m_mutex
    bool m_quitPosted = false;
    int m_quitCode = 0;
    bool m_alive = true;
};

} // namespace qmr::win
