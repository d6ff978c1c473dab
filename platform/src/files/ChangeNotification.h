// A change notification handle: signalled when names, attributes, sizes or write times change under a folder.
#pragma once

#include "../HandleTable.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

namespace qmr {

// Changes made through this process's file calls are reported at once (so a test sees them without
// waiting); changes made by anything else reach it through host file-system events on a watch thread.
// As on the unit, the handle stays signalled until FindNextChangeNotification, and a change that comes
// between a satisfied wait and that call signals it again at once.
class ChangeNotification : public KernelObject {
public:
    struct Result {
        std::shared_ptr<ChangeNotification> object;
        DWORD error = 0;
    };
    static Result Create(const std::string& hostFolder, bool watchSubtree, DWORD filter);
    ~ChangeNotification() override;

    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override;
    void OnWaitSatisfied() override;
    // FindNextChangeNotification: wait for the next change.
    void Rearm();

    // Called by the file calls after a change of hostPath; `change` is a FILE_NOTIFY_CHANGE_* mask.
    static void Report(const std::string& hostPath, DWORD change);
    // A folder went or came outside the file calls: Report's watchers and those of the folder or below it.
    static void ReportVolume(const std::string& hostPath);

private:
    ChangeNotification(std::string hostFolder, bool watchSubtree, DWORD filter);
    bool Covers(const std::string& hostPath, DWORD change) const;
    bool LiesIn(const std::string& hostFolder) const;
    void Signal();
    void NoteReported(const std::string& hostPath);
    bool WasJustReported(const std::string& hostPath);
    void StartWatching();
    void AddWatches(const std::string& folder);
    void WatchLoop();

    std::string m_folder;
    bool m_subtree;
    DWORD m_filter;
    // Guarded by KernelWaitMutex().
    uint64_t m_changes = 0;
    uint64_t m_seen = 0;
    uint64_t m_armedAt = 0;
    // Host event watch, owned by the watch thread once started.
    int m_inotify = -1;
    int m_stop = -1;
    std::map<int, std::string> m_watches;
    std::thread m_thread;
    // Paths this process reported lately: their host events are echoes of a change already signalled.
    std::mutex m_recentMutex;
    std::map<std::string, std::chrono::steady_clock::time_point> m_recent;
};

} // namespace qmr
