// The count of opens and bytes read per file that tests ask for (qmr/files.h); nothing is kept while off.
#pragma once

#include "../../include/windef.h"

#include <string>

namespace qmr {

class FileUseLog {
public:
    static void NoteOpen(const std::string& hostPath);
    static void NoteRead(const std::string& hostPath, DWORD bytes);
};

} // namespace qmr
