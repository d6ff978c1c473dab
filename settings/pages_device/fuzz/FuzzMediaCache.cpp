// Fuzz target: the media index's cache records parsed from memory, and what they give written back.
#include "CMediaFileList.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "media cache fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::list<CString> paths;
    const size_t used = CMediaFileList::ParseCacheRecords(data, size, paths);
    Check(used <= size, "parsed past the end");
    // What is left is never a whole record: fewer bytes than a length word, or a text cut short.
    if (size - used >= 4) {
        const uint64_t units =
            static_cast<uint64_t>(data[used]) | (static_cast<uint64_t>(data[used + 1]) << 8) |
            (static_cast<uint64_t>(data[used + 2]) << 16) | (static_cast<uint64_t>(data[used + 3]) << 24);
        Check(size - used - 4 < 2 * units, "a whole record was left unparsed");
    }
    // The parsed paths written as records read back the same, to the last byte.
    std::vector<uint8_t> written;
    for (const CString& path : paths) {
        const std::vector<uint8_t> record = CMediaFileList::EncodeCacheRecord(path);
        written.insert(written.end(), record.begin(), record.end());
    }
    std::list<CString> again;
    Check(CMediaFileList::ParseCacheRecords(written.data(), written.size(), again) == written.size(),
          "written records did not parse whole");
    Check(again == paths, "written records read back differently");
    return 0;
}
