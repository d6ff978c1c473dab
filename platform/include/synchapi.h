// Events, waits, critical sections, interlocked operations and Sleep.
#pragma once

#include "windef.h"
#include "winerror.h"
