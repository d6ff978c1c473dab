// Kernel services: errors, debug output, files, threads, time, libraries and the C run-time helpers.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "debugapi.h"
#include "dbgapi.h"
#include "handleapi.h"
#include "crtwide.h"
#include "fileapi.h"
#include "synchapi.h"
#include "processthreadsapi.h"
#include "sysinfoapi.h"
#include "libloaderapi.h"
