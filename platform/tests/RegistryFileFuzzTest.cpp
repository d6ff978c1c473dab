// Seeded mutation run over registry.reg: damaged files load without harm and save to a stable form.
#include "qmr/testing/TempDevice.h"
#include "windows.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using qmr::testing::TempDevice;

namespace {

// splitmix64: the same sequence on every machine, so a failing seed can be replayed.
uint64_t NextRandom(uint64_t& state) {
    // Only the addition advances the state; the remaining steps mix a copy of it. The unsigned
    // arithmetic wraps around by design.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The seed mixes text with escapes, numbers, hex data continued on a second line, unnamed values
// and delete entries, so a mutation can hit each of these forms. It is an array, so sizeof gives
// its length.
const char kSeedFile[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles\\SDMemory]\r\n"
    "\"Folder\"=\"Storage Card\"\r\n"
    "@=dword:0000000a\r\n"
    "\"Bin\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\r\n"
    "  18,19\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,3d,d8,00,de,00,00,00,00\r\n"
    "\"Esc\"=\"a\\\\b\\\"c\"\r\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{A289F8E4-F568-42C8-B5EB-B7D6663332C6}\\InprocServer32]\r\n"
    "@=\"QMRSettingParse.dll\"\r\n"
    "[-HKEY_CURRENT_USER\\Gone]\r\n"
    "\"x\"=-\r\n";

std::string Mutate(std::string text, uint64_t& state) {
    // The set contains a zero byte, so its length must come from sizeof; a string length would
    // stop early and drop the characters behind it.
    static const char kSpecial[] = "[]\"\\=@,:-()\r\n;\xEF\xBB\xBF\xFF\xFE\x00x0h";
    int edits = 1 + static_cast<int>(NextRandom(state) % 8);
    // A cut at position 0 can empty the text, and the remainder by its size would then divide by
    // zero, so the loop stops there.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        size_t at = NextRandom(state) % text.size();
        char c = kSpecial[NextRandom(state) % (sizeof kSpecial - 1)];
        switch (NextRandom(state) % 5) {
        case 0:
            text[at] = c;
            break;
        case 1:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
        case 2:
            text.erase(at, 1 + NextRandom(state) % 4);
            break;
        case 3:
            text.resize(at);
            break;
        default:
            // This repeats a piece of 1 to 40 bytes from anywhere in the text, which can double
            // headers, quotes or half a line.
            text.insert(at, text.substr(NextRandom(state) % text.size(), 1 + NextRandom(state) % 40));
            break;
        }
    }
    return text;
}

std::string ReadHostFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reloads the device's file and makes the hive save itself once, unchanged.
std::string ReloadAndSave(const TempDevice& dev) {
    qmr::SetDeviceRoot(dev.root().string());
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExW(HKEY_USERS, L"QmrMarker", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    // Setting and removing the marker leaves the content as it was, yet makes the registry write
    // the file. The caller must compare saved output, not the damaged input.
    EXPECT_EQ(RegDeleteValueW(HKEY_USERS, L"QmrMarker"), ERROR_SUCCESS);
    return ReadHostFile(dev.root() / "registry.reg");
}

// Walks every key and value through the public calls.
size_t CountEverything(HKEY key) {
    size_t count = 0;
    WCHAR name[300];
    BYTE data[512];
    for (DWORD i = 0;; ++i) {
        // The call replaces the sizes with actual lengths, so they are reset on each pass;
        // otherwise a short name would shrink the room for the next.
        DWORD length = 300, size = sizeof data, type = 0;
        LONG error = RegEnumValueW(key, i, name, &length, nullptr, &type, data, &size);
        // Other errors do not end the walk: a value larger than the 512-byte buffer is still
        // counted.
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        ++count;
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = 300;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            // A child counts as one plus everything below it.
            count += 1 + CountEverything(child);
            RegCloseKey(child);
        }
    }
    return count;
}

} // namespace

TEST(RegistryFile, damaged_files_load_and_what_is_saved_reads_back_to_the_same_file) {
    TempDevice dev;
    // One state runs through all iterations, so the input of a given iteration is reached only by
    // repeating those before it.
    uint64_t state = 20261227;
    const std::string seed(kSeedFile, sizeof kSeedFile - 1);
    for (int n = 0; n < 300; ++n) {
        std::string damaged = n == 0 ? seed : Mutate(seed, state);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before it is reloaded.
        std::ofstream(dev.root() / "registry.reg", std::ios::binary | std::ios::trunc) << damaged;
        std::string first = ReloadAndSave(dev);
        // The first save may differ from the damaged input. The second starts from that saved file
        // and must reproduce it byte for byte.
        std::string second = ReloadAndSave(dev);
        ASSERT_EQ(first, second) << "iteration " << n << ", input:\n" << damaged;
        for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
            CountEverything(root);
        if (n == 0) {
            // Only the first pass uses the undamaged seed, so only there is the number of entries
            // known.
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System", 0, KEY_READ, &key), ERROR_SUCCESS);
            EXPECT_EQ(CountEverything(key), 8u); // 3 keys below it, 5 values
            RegCloseKey(key);
        }
    }
}
