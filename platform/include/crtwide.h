// Wide-text and safe-memory helpers of the compiler's run-time library, with the target's formatting rules.
#pragma once

#include "windef.h"
#include "winerror.h"
