// CWinThread and AfxBeginThread on top of CreateThread.
#include "afxwin.h"

namespace {

// Runs a procedure on its own thread and ties the thread object's lifetime to it. AfxBeginThread
// allocates the object, CreateThread starts the thread suspended with StartWinThread as entry, and
// the priority is set before the thread is resumed. StartWinThread then calls the procedure and,
// if m_bAutoDelete is set, the object deletes itself on the new thread, which also closes the
// handle.
DWORD WINAPI StartWinThread(LPVOID parameter) {
    auto* thread = static_cast<CWinThread*>(parameter);
    UINT code = thread->m_pfnThreadProc(thread->m_pThreadParams);
    // The result is already in a local, because Delete may free the object.
    thread->Delete();
    return code;
}

} // namespace

CWinThread::CWinThread(AFX_THREADPROC threadProc, LPVOID parameter)
    : m_pfnThreadProc(threadProc), m_pThreadParams(parameter) {}

CWinThread::~CWinThread() {
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES attributes) {
    if (m_hThread != nullptr || m_pfnThreadProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Started suspended so that m_hThread and m_nThreadID are set before the procedure can run.
    DWORD id = 0;
    HANDLE handle =
        ::CreateThread(attributes, stackSize, StartWinThread, this, createFlags | CREATE_SUSPENDED, &id);
    if (handle == nullptr)
        return FALSE;
    m_hThread = handle;
    m_nThreadID = id;
    // Once resumed, the thread may finish and delete this object, so no member is touched from
    // here on.
    if ((createFlags & CREATE_SUSPENDED) == 0)
        ::ResumeThread(handle);
    return TRUE;
}

DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

int CWinThread::GetThreadPriority() {
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int priority) {
    return ::SetThreadPriority(m_hThread, priority);
}

void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC threadProc, LPVOID parameter, int priority, UINT stackSize,
                           DWORD createFlags, LPSECURITY_ATTRIBUTES attributes) {
    auto* thread = new CWinThread(threadProc, parameter);
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, attributes)) {
        delete thread;
        return nullptr;
    }
    // Must come before the resume, after which the object may already be gone.
    thread->SetThreadPriority(priority);
    if ((createFlags & CREATE_SUSPENDED) == 0)
        thread->ResumeThread();
    return thread;
}
