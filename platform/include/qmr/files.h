// Test and host controls of the file stand-in that have no Win32 call.
#pragma once

#include "../windef.h"

#include <string>

namespace qmr {

// Makes GetDiskFreeSpaceExW report `bytes` free on every volume of the current device, until the device
// changes or ClearFreeSpaceOverride is called (a nearly full flash cannot be had on a build machine).
void SetFreeSpaceOverride(ULONGLONG bytes);
void ClearFreeSpaceOverride();

// Tells change notifications at once that the folder at hostPath (inside fs/) went away or came back by a
// means other than the file calls, as a storage card taken out or put in does: watchers of a folder above it
// see a folder-name change, watchers of the folder itself or of one inside it are signalled too.
void ReportVolumeChange(const std::string& hostPath);

// How often a file was opened (CreateFileW, and every CFile::Open through it) and read (ReadFile calls and
// their bytes) while counting was on, for tests that bound how often code reads a file.
struct FileUse {
    size_t opens = 0;
    size_t reads = 0;
    ULONGLONG bytesRead = 0;
};
// Starts (on) or stops counting; either way the counts so far are dropped.
void CountFileUse(bool on);
// The counts of the file a unit path names (nothing for a path that names no file).
FileUse FileUseOf(LPCWSTR unitPath);

} // namespace qmr
