// MFC worker threads: CWinThread and AfxBeginThread (worker threads only, no user-interface threads).
#pragma once

#include "windows.h"

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID parameter);

class CWinThread {
public:
    CWinThread(AFX_THREADPROC threadProc, LPVOID parameter);
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    // Closes the thread handle; the thread itself runs on.
    virtual ~CWinThread();

    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES attributes = nullptr);
    DWORD ResumeThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int priority);
    operator HANDLE() const { return m_hThread; }

    // Called when the thread procedure has returned: deletes the object when m_bAutoDelete is set (the
    // default), which also closes m_hThread. Keep m_bAutoDelete FALSE to wait on the handle afterwards.
    virtual void Delete();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
};

// Starts threadProc(parameter) on a new thread of the given priority; null when no thread could be made.
CWinThread* AfxBeginThread(AFX_THREADPROC threadProc, LPVOID parameter, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0,
                           LPSECURITY_ATTRIBUTES attributes = nullptr);
