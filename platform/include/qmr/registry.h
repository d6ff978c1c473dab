// Grouping registry changes: inside a batch this thread's changes are written to registry.reg once, when
// the outermost batch ends; every other change is still on disk when its call returns.
#pragma once

namespace qmr::registry {

class Batch {
public:
    Batch();
    // Writes the changes kept since the outermost batch began, in one atomic replacement of the file.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

} // namespace qmr::registry
