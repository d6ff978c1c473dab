// Test and host controls of the file stand-in that have no Win32 call.
#pragma once

#include "../windef.h"

namespace qmr {

// Makes GetDiskFreeSpaceExW report `bytes` free on every volume of the current device, until the device
// changes or ClearFreeSpaceOverride is called (a nearly full flash cannot be had on a build machine).
void SetFreeSpaceOverride(ULONGLONG bytes);
void ClearFreeSpaceOverride();

} // namespace qmr
