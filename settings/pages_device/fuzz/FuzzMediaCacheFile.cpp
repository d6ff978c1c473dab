// Fuzz entry: the media index's cache file read from the device as the navigation page reads it. It loads
// whole exactly when its bytes are whole records, giving the paths those records hold.
#include "CMediaFileList.h"

#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "media cache file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qmr::testing::TempDevice device;
    qmr::debuglog::EchoOff();
    device.writeFile("Storagecard/Media.cache", std::string(reinterpret_cast<const char*>(data), size));
    std::list<CString> loaded;
    const BOOL whole = CMediaFileList::LoadList(L"\\Storagecard\\Media.cache", loaded);
    std::list<CString> parsed;
    const size_t used = CMediaFileList::ParseCacheRecords(data, size, parsed);
    if (size < CMediaFileList::kCacheBufferBytes) { // every record fits the reader's buffer
        Check((whole != FALSE) == (used == size), "loaded whole though records were cut, or the reverse");
        Check(loaded == parsed, "the file gave other paths than its records");
    }
    qmr::debuglog::Clear();
    return 0;
}
