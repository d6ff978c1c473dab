// Host file names that are not UTF-8: every one is listed under a unit name of its own, and that name
// opens, renames and deletes that file and no other.
#include "FilesTestSupport.h"
#include "qmr/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

using qmr::testing::TempDevice;

namespace {

std::vector<std::wstring> Listed(const wchar_t* pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd = {};
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

std::string ReadUnitFile(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<error " + std::to_string(GetLastError()) + ">";
    char buffer[64] = {};
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

} // namespace

TEST(FilesHostNames, names_that_are_not_utf8_are_listed_and_opened_each_by_its_own_name) {
    TempDevice dev;
    // Bytes that are no UTF-8, an overlong form, a lone surrogate's bytes, a valid character of the range
    // that stands for bytes, and plain names around them.
    const std::vector<std::string> names = {"\xff.png",     "\xfe.png",         "\xc3\xa9.png",
                                            "\xc0\xaf.png", "\xed\xa0\x80.png", "\xef\x9f\xbf.png",
                                            "caf\xe9.png",  "\xe2\x82.png",     "plain.png"};
    for (const std::string& name : names)
        dev.writeFile("Card/" + name, "bytes of " + name);

    const std::vector<std::wstring> listed = Listed(L"\\Card\\*.png");
    ASSERT_EQ(listed.size(), names.size());
    EXPECT_EQ(std::set<std::wstring>(listed.begin(), listed.end()).size(), names.size()) << "two names alike";
    std::set<std::string> opened;
    for (const std::wstring& name : listed) {
        const std::string bytes = ReadUnitFile(L"\\Card\\" + name);
        ASSERT_EQ(bytes.rfind("bytes of ", 0), 0u) << bytes;
        opened.insert(bytes);
        std::string host;
        ASSERT_TRUE(qmr::HostNameFromUnit(name, host));
        EXPECT_EQ(bytes, "bytes of " + host); // each name opens the file it was listed for
    }
    EXPECT_EQ(opened.size(), names.size());

    // Valid UTF-8 is its characters; a byte that is none stands as U+F700 + byte.
    EXPECT_EQ(qmr::UnitNameFromHost("\xc3\xa9.png"), L"\u00e9.png");
    EXPECT_EQ(qmr::UnitNameFromHost("\xff.png"), L"\uf7ff.png");
    EXPECT_EQ(qmr::UnitNameFromHost("\xef\x9f\xbf"), L"\uf7ef\uf79f\uf7bf"); // U+F7FF itself: its bytes

    // A new file named with such characters gets exactly the bytes they stand for, and renames and deletes
    // reach it by that name.
    HANDLE made = CreateFileW(L"\\Card\\new\uf7e9.bmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);
    EXPECT_TRUE(std::filesystem::exists(dev.fs() / "Card" / "new\xe9.bmp"));
    EXPECT_TRUE(MoveFileW(L"\\Card\\new\uf7e9.bmp", L"\\Card\\NEW\uf7e9.BMP"));
    EXPECT_TRUE(std::filesystem::exists(dev.fs() / "Card" / "NEW\xe9.BMP"));
    EXPECT_TRUE(DeleteFileW(L"\\Card\\\uf7ff.png"));
    EXPECT_FALSE(std::filesystem::exists(dev.fs() / "Card" / "\xff.png"));
    EXPECT_TRUE(std::filesystem::exists(dev.fs() / "Card" / "\xfe.png"));
}

TEST(FilesHostNames, a_unit_name_that_would_share_a_host_name_is_refused) {
    TempDevice dev;
    dev.writeFile("Card/\xc3\xa9.png", "e acute");
    // These characters stand for the bytes of "é": the name is "é.png"'s, not one of its own.
    const wchar_t* const refused[] = {L"\\Card\\\uf7c3\uf7a9.png", L"\\Card\\\xd800.png"};
    for (const wchar_t* name : refused) {
        std::string host;
        EXPECT_FALSE(qmr::HostNameFromUnit(std::wstring(name).substr(6), host));
        SetLastError(0);
        HANDLE h = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
        EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(ReadUnitFile(L"\\Card\\\u00e9.png"), "e acute");
}

TEST(FilesHostNames, every_byte_string_maps_to_a_unit_name_and_back_to_itself) {
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> length(1, 12), byte(1, 255);
    std::set<std::wstring> seen;
    std::set<std::string> made;
    for (int round = 0; round < 20000; ++round) {
        std::string name;
        for (int i = length(random); i > 0; --i) // mostly bytes from 0x80 up, where UTF-8 lives
            name += static_cast<char>(byte(random) | (i % 3 != 0 ? 0x80 : 0));
        if (!made.insert(name).second)
            continue;
        const std::wstring unit = qmr::UnitNameFromHost(name);
        std::string back;
        ASSERT_TRUE(qmr::HostNameFromUnit(unit, back));
        ASSERT_EQ(back, name);
        EXPECT_TRUE(seen.insert(unit).second); // no two host names share a unit name
    }
}
