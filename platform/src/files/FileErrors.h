// Win32 error codes for host errno values, and FILETIME from host time stamps.
#pragma once

#include "windef.h"

#include <ctime>

namespace qmr {

DWORD Win32ErrorFromErrno(int err);
FILETIME FileTimeFromTimespec(const struct timespec& ts);

} // namespace qmr
