// The tip strip's view of the host's tip messages.
#pragma once

#include <QMRTipMsg.h>

// Number of places a tip can be shown in at the same time.
#define TIP_SLOT_COUNT 3
