// A file search: the matching entries of one folder, taken when the search starts, handed out one by one.
#pragma once

#include "../HandleTable.h"
#include "fileapi.h"

#include <string>
#include <vector>

namespace qmr {

class FindObject : public KernelObject {
public:
    // Lists the entries of hostFolder whose names match the pattern (the unit's wildcards, letter case
    // ignored). Entries are sorted by name ignoring case so that listings do not depend on the host file
    // system's order; links and names that do not fit a find record are left out.
    FindObject(const std::string& hostFolder, const std::wstring& pattern);

    bool empty() const { return m_entries.empty(); }
    // Fills the next record; false when every entry was handed out.
    bool Next(WIN32_FIND_DATAW& data);

    // The unit's file-name wildcards: '*' any run, '?' one character, "*.*" everything, a trailing "."
    // names without an extension.
    static bool Matches(const std::wstring& pattern, const std::wstring& name);

private:
    std::vector<WIN32_FIND_DATAW> m_entries;
    size_t m_next = 0;
};

} // namespace qmr
