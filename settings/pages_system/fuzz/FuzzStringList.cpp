// Fuzz target: the string list file's reader on arbitrary bytes; no item it gives holds a separator.
#include "CStringListFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CStringListFile* file = new CStringListFile(CQMRString(L"\\QMRFlash\\List.cfg"));
    std::vector<CQMRString> list;
    const int count = file->Parse(data, static_cast<DWORD>(size), list);
    if (count != static_cast<int>(list.size()))
        std::abort();
    for (const CQMRString& item : list)
        if (item.Find(L"$|$") >= 0 || item.GetLength() > static_cast<int>(size))
            std::abort(); // an item spans a separator or holds more than the file
    return 0;
}
