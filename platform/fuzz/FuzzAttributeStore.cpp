// Fuzz entry: a device's attribute table on arbitrary bytes. What GetFileAttributesW reads from it must
// survive a change to one file and a folder's move, each rewriting the table, and the table read again.
#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

const WCHAR* const kPaths[] = {L"\\a.txt", L"\\dir", L"\\dir\\b.txt", L"\\dir\\sub", L"\\Missing"};
constexpr size_t kCount = sizeof kPaths / sizeof kPaths[0];

struct Device {
    qmr::testing::TempDevice temp;
    Device() {
        temp.writeFile("a.txt", "a");
        temp.writeFile("dir/b.txt", "b");
        temp.makeDir("dir/sub");
    }
    // Selecting the device again makes the table load anew on its next use.
    void Reload() const { qmr::SetDeviceRoot(temp.root().string()); }
};

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "attribute table fuzz: %s\n", what);
        std::abort();
    }
}

void Attributes(DWORD (&out)[kCount], const WCHAR* dir = L"\\dir") {
    for (size_t i = 0; i < kCount; ++i) {
        std::wstring path = kPaths[i];
        if (path.rfind(L"\\dir", 0) == 0)
            path = dir + path.substr(4);
        out[i] = GetFileAttributesW(path.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Device device;
    qmr::debuglog::EchoOff();
    std::ofstream(device.temp.root() / "attributes", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    device.Reload();
    DWORD before[kCount];
    Attributes(before);

    // One file's hidden bit flipped, everything else kept, across a save and a load.
    const DWORD flipped = (before[0] ^ FILE_ATTRIBUTE_HIDDEN) & ~FILE_ATTRIBUTE_NORMAL;
    Check(SetFileAttributesW(kPaths[0], flipped == 0 ? FILE_ATTRIBUTE_NORMAL : flipped),
          "the change was refused");
    device.Reload();
    DWORD after[kCount];
    Attributes(after);
    Check(((after[0] ^ before[0]) & ~FILE_ATTRIBUTE_NORMAL & ~FILE_ATTRIBUTE_HIDDEN) == 0 &&
              (after[0] & FILE_ATTRIBUTE_HIDDEN) != (before[0] & FILE_ATTRIBUTE_HIDDEN),
          "the change was not the one asked for");
    for (size_t i = 1; i < kCount; ++i)
        Check(after[i] == before[i], "another entry changed");

    // The folder's entries go with it and come back.
    DWORD moved[kCount];
    if (MoveFileW(L"\\dir", L"\\dir2")) {
        device.Reload();
        Attributes(moved, L"\\dir2");
        for (size_t i = 1; i + 1 < kCount; ++i)
            Check(moved[i] == before[i], "a moved entry changed");
        Check(MoveFileW(L"\\dir2", L"\\dir"), "the folder did not move back");
    }
    qmr::debuglog::Clear();
    return 0;
}
