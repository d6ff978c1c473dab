// Test controls of the thread stand-in that have no Win32 call.
#pragma once

namespace qmr {

// Makes the next `count` calls of CreateThread fail with ERROR_NOT_ENOUGH_MEMORY, as when the unit runs
// out of memory for a stack (a build machine never does); 0 ends it.
void FailThreadCreations(int count);

} // namespace qmr
