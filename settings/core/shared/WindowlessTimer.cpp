// StopWindowlessTimer.
#include "WindowlessTimer.h"

void StopWindowlessTimer(UINT_PTR& timer) {
    if (timer != 0)
        KillTimer(nullptr, timer);
    timer = 0;
}
