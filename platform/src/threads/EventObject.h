// An event kernel object: manual-reset stays signalled until reset, auto-reset lets one wait through.
#pragma once

#include "../HandleTable.h"

namespace qmr {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signaled) : m_manualReset(manualReset), m_signaled(signaled) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override { return m_signaled; }
    void OnWaitSatisfied() override {
        if (!m_manualReset)
            m_signaled = false;
    }

    // Guarded by KernelWaitMutex().
    bool m_manualReset = false;
    bool m_signaled = false;
};

} // namespace qmr
