// Change notifications: reports from this process's file calls plus host inotify events.
#include "ChangeNotification.h"
#include "fileapi.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qmr {
namespace {

// Counts changes under a watched folder and turns the count into a waitable signal that stays up
// until it is re-armed. Changes come by two routes: Report and ReportVolume walk the list of live
// objects on the caller's thread, while an object's own watch thread reads inotify. Both end in
// Signal, which raises a counter under KernelWaitMutex and wakes the waiters. Paths noted on the
// first route let the second drop the host's echo of the same change. Report holds LiveMutex while
// Signal takes KernelWaitMutex, so code that holds KernelWaitMutex must not ask for LiveMutex.
constexpr DWORD kKnownFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                               FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_LAST_ACCESS |
                               FILE_NOTIFY_CHANGE_CREATION | FILE_NOTIFY_CHANGE_SECURITY;

// Allocated once and not deleted, so the mutex stays usable for objects destroyed while the
// process exits; the list below is kept the same way.
std::mutex& LiveMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::vector<ChangeNotification*>& Live() {
    static auto* v = new std::vector<ChangeNotification*>;
    return *v;
}

uint32_t InotifyMask(DWORD filter, bool subtree) {
    uint32_t mask = IN_DONT_FOLLOW | IN_EXCL_UNLINK;
    if (filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_CREATION))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (filter & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY))
        mask |= IN_ATTRIB;
    if (filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (filter & FILE_NOTIFY_CHANGE_LAST_ACCESS)
        mask |= IN_ACCESS;
    // These bits only keep the watch tree complete. WatchLoop masks what it saw with m_filter, so
    // a new folder does not signal a watcher that asked for sizes alone.
    if (subtree)
        mask |= IN_CREATE | IN_MOVED_TO; // to follow new folders
    return mask;
}

// What a host event means in the unit's terms.
DWORD ChangeOfEvent(uint32_t mask) {
    DWORD change = 0;
    if (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
        change |= (mask & IN_ISDIR) ? FILE_NOTIFY_CHANGE_DIR_NAME
                                    : FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_CREATION;
    if (mask & IN_ATTRIB)
        change |= FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY;
    if (mask & (IN_MODIFY | IN_CLOSE_WRITE))
        change |= FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
    if (mask & IN_ACCESS)
        change |= FILE_NOTIFY_CHANGE_LAST_ACCESS;
    return change;
}

} // namespace

ChangeNotification::Result ChangeNotification::Create(const std::string& hostFolder, bool watchSubtree,
                                                      DWORD filter) {
    Result r;
    if (filter == 0 || (filter & ~kKnownFilter) != 0) {
        r.error = ERROR_INVALID_PARAMETER;
        return r;
    }
    struct stat st;
    if (lstat(hostFolder.c_str(), &st) != 0) {
        r.error = ERROR_PATH_NOT_FOUND;
        return r;
    }
    if (!S_ISDIR(st.st_mode)) {
        r.error = ERROR_DIRECTORY;
        return r;
    }
    std::shared_ptr<ChangeNotification> n(new ChangeNotification(hostFolder, watchSubtree, filter));
    n->StartWatching();
    {
        std::lock_guard lock(LiveMutex());
        // The list holds plain pointers and keeps no object alive, so the destructor must take the
        // entry out.
        Live().push_back(n.get());
    }
    r.object = std::move(n);
    return r;
}

ChangeNotification::ChangeNotification(std::string hostFolder, bool watchSubtree, DWORD filter)
    : m_folder(std::move(hostFolder)), m_subtree(watchSubtree), m_filter(filter) {}

ChangeNotification::~ChangeNotification() {
    {
        // The entry goes first, under the lock Report holds for its whole walk, so no report can
        // reach an object being torn down. The watch thread is then stopped and joined before its
        // descriptors are closed.
        std::lock_guard lock(LiveMutex());
        auto& live = Live();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    if (m_thread.joinable()) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    if (m_stop >= 0)
        close(m_stop);
    if (m_inotify >= 0)
        close(m_inotify);
}

// The signal is a comparison, not a flag. After one change m_changes is 1 and m_armedAt 0, so it
// is signalled, and a satisfied wait sets m_seen to 1. If a second change makes m_changes 2 before
// Rearm, m_armedAt becomes 1 and 2 > 1 still holds; without it, 1 > 1 is false and the signal
// drops. No lock is taken here, so the caller must hold KernelWaitMutex.
bool ChangeNotification::IsSignaled() const {
    return m_changes > m_armedAt;
}

void ChangeNotification::OnWaitSatisfied() {
    m_seen = m_changes;
}

void ChangeNotification::Rearm() {
    std::lock_guard lock(KernelWaitMutex());
    // Takes m_seen rather than m_changes, so that a change no wait has returned for is not
    // swallowed.
    m_armedAt = std::max(m_armedAt, m_seen);
}

void ChangeNotification::Signal() {
    {
        std::lock_guard lock(KernelWaitMutex());
        ++m_changes;
    }
    NotifyKernelWaiters();
}

// With m_folder "/fs/a", the path "/fs/a/x" is covered, "/fs/ab" fails the slash test, and
// "/fs/a/x/y" needs m_subtree. The folder's own path is not covered.
bool ChangeNotification::Covers(const std::string& hostPath, DWORD change) const {
    if ((change & m_filter) == 0)
        return false;
    if (hostPath.size() <= m_folder.size() || hostPath.compare(0, m_folder.size(), m_folder) != 0 ||
        hostPath[m_folder.size()] != '/')
        return false;
    return m_subtree || hostPath.find('/', m_folder.size() + 1) == std::string::npos;
}

void ChangeNotification::Report(const std::string& hostPath, DWORD change) {
    std::lock_guard lock(LiveMutex());
    for (ChangeNotification* n : Live()) {
        if (n->Covers(hostPath, change)) {
            n->NoteReported(hostPath);
            n->Signal();
        }
    }
}

bool ChangeNotification::LiesIn(const std::string& hostFolder) const {
    return m_folder == hostFolder ||
           (m_folder.size() > hostFolder.size() && m_folder.compare(0, hostFolder.size(), hostFolder) == 0 &&
            m_folder[hostFolder.size()] == '/');
}

void ChangeNotification::ReportVolume(const std::string& hostPath) {
    std::lock_guard lock(LiveMutex());
    for (ChangeNotification* n : Live()) {
        // LiesIn does not look at the filter: a watcher whose own folder is at or below hostPath
        // is signalled whatever it asked for.
        if (n->Covers(hostPath, FILE_NOTIFY_CHANGE_DIR_NAME) || n->LiesIn(hostPath)) {
            n->NoteReported(hostPath);
            n->Signal();
        }
    }
}

namespace {
constexpr auto kEchoWindow = std::chrono::seconds(2);
}

void ChangeNotification::NoteReported(const std::string& hostPath) {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_recentMutex);
    if (m_recent.size() > 256)
        std::erase_if(m_recent, [&](const auto& e) { return now - e.second > kEchoWindow; });
    m_recent[hostPath] = now;
}

// A hit leaves the entry in place, because one write can come back as several events, such as
// IN_MODIFY and then IN_CLOSE_WRITE.
bool ChangeNotification::WasJustReported(const std::string& hostPath) {
    std::lock_guard lock(m_recentMutex);
    auto it = m_recent.find(hostPath);
    return it != m_recent.end() && std::chrono::steady_clock::now() - it->second <= kEchoWindow;
}

void ChangeNotification::StartWatching() {
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_stop = eventfd(0, EFD_CLOEXEC);
    if (m_inotify < 0 || m_stop < 0)
        return; // in-process changes are still reported
    AddWatches(m_folder);
    // m_watches needs no lock: it is filled before the thread starts and touched only by that
    // thread afterwards.
    m_thread = std::thread([this] { WatchLoop(); });
}

void ChangeNotification::AddWatches(const std::string& folder) {
    int wd = inotify_add_watch(m_inotify, folder.c_str(), InotifyMask(m_filter, m_subtree) | IN_ONLYDIR);
    if (wd < 0)
        return; // out of watches: this folder is covered by in-process reports only
    m_watches[wd] = folder;
    if (!m_subtree)
        return;
    // The listing comes after the watch is set, so a subfolder made in between shows up in the
    // listing, as an event, or in both. Meeting it twice does no harm, since inotify returns the
    // same descriptor for the same folder.
    DIR* d = opendir(folder.c_str());
    if (d == nullptr)
        return;
    std::vector<std::string> subfolders;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        std::string path = folder + "/" + name;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            subfolders.push_back(path);
    }
    closedir(d);
    for (const std::string& s : subfolders)
        AddWatches(s);
}

void ChangeNotification::WatchLoop() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        ssize_t n = read(m_inotify, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        DWORD seen = 0;
        for (ssize_t off = 0; off < n;) {
            auto* ev = reinterpret_cast<inotify_event*>(buffer + off);
            // Records vary in length: a fixed header plus len bytes of padded name. The step is
            // taken before the skips below, so a skipped event cannot be read again.
            off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                seen |= m_filter; // events were lost: something changed
                continue;
            }
            if (ev->mask & IN_IGNORED) {
                m_watches.erase(ev->wd);
                continue;
            }
            auto it = m_watches.find(ev->wd);
            if (it == m_watches.end())
                continue;
            std::string path = ev->len > 0 ? it->second + "/" + ev->name : it->second;
            bool nested = it->second != m_folder;
            // Must come before the echo test: a folder made by this process is skipped there as
            // already reported, yet it still needs a watch for what happens inside it.
            if (m_subtree && (ev->mask & IN_ISDIR) && (ev->mask & (IN_CREATE | IN_MOVED_TO)))
                AddWatches(path);
            // A change to a watched folder itself counts for its parent's listing only when nested.
            if (ev->len == 0 && !nested)
                continue;
            if (WasJustReported(path))
                continue;
            seen |= ChangeOfEvent(ev->mask);
        }
        if (seen & m_filter)
            Signal();
    }
}

} // namespace qmr
