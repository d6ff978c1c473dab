// The count of opens and bytes read per file, kept only while a test has counting on.
#include "FileUseLog.h"

#include "qmr/device.h"
#include "qmr/files.h"

#include <atomic>
#include <map>
#include <mutex>

namespace qmr {
namespace {

struct Log {
    std::atomic<bool> on{false};
    std::mutex mutex;
    std::map<std::string, FileUse> uses;
};

Log& TheLog() {
    static Log* log = new Log; // used by file calls made during exit
    return *log;
}

} // namespace

void FileUseLog::NoteOpen(const std::string& hostPath) {
    Log& log = TheLog();
    if (!log.on.load())
        return;
    std::lock_guard lock(log.mutex);
    ++log.uses[hostPath].opens;
}

void FileUseLog::NoteRead(const std::string& hostPath, DWORD bytes) {
    Log& log = TheLog();
    if (!log.on.load())
        return;
    std::lock_guard lock(log.mutex);
    FileUse& use = log.uses[hostPath];
    ++use.reads;
    use.bytesRead += bytes;
}

void CountFileUse(bool on) {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.uses.clear();
    log.on.store(on);
}

FileUse FileUseOf(LPCWSTR unitPath) {
    std::string host;
    DWORD error = 0;
    if (!ResolveUnitPath(unitPath, PathUse::Existing, host, error))
        return FileUse{};
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    auto it = log.uses.find(host);
    return it == log.uses.end() ? FileUse{} : it->second;
}

} // namespace qmr
