// A process kernel object: what OpenProcess hands out for the calling process.
#pragma once

#include "../HandleTable.h"

namespace qmr {

// Waitable, and never signalled: the only process it can name is the one still running the wait.
class ProcessObject : public KernelObject {
public:
    bool IsWaitable() const override { return true; }
};

} // namespace qmr
