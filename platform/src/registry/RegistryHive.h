// The process's registry: four roots loaded from the device's registry.reg and written back atomically.
#pragma once

#include "RegistryFile.h"
#include "RegistryKey.h"
#include "windef.h"

#include <memory>
#include <string>

namespace qmr::registry {

class RegistryHive {
public:
    // Loads the device's file when the device changed since the last call. Keys of the old device are
    // marked deleted, so handles still open on them fail.
    void refresh();
    // HKEY_CLASSES_ROOT .. HKEY_USERS by index 0..3.
    std::shared_ptr<RegistryKey> root(size_t index) const { return m_roots[index]; }
    // Writes the hive to registry.reg.tmp and renames it over registry.reg; ERROR_SUCCESS or the failure.
    // A failed write leaves the old file whole and the hive dirty, so the next change tries again.
    LONG save();
    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }

private:
    void load();

    unsigned m_generation = 0;
    std::string m_file;
    bool m_dirty = false;
    bool m_unreadable = false; // an existing file that could not be read is never overwritten
    RegistryFile::Roots m_roots;
};

} // namespace qmr::registry
