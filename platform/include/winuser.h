// Windows, messages, timers, rectangles and message boxes.
#pragma once

#include "windef.h"
#include "winerror.h"
