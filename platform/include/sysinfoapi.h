// Tick count and the local and system time.
#pragma once

#include "windef.h"
#include "winerror.h"
