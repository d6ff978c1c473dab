// The registry: keys and values, access rights, and the device's registry.reg across processes.
#include "TestFiles.h"
#include "qmr/debuglog.h"
#include "qmr/registry.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"
#include "windows.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

using qmr::testing::TempDevice;

namespace {

// Drives the Win32 registry calls against a temporary device folder and checks results at three
// places: through the calls themselves, in the bytes of registry.reg, and in a second process
// started by the probe helper. A TempDevice comes first in each test, since it selects the folder
// that the registry works on. The small helpers wrap setting, querying and comparing values, while
// Reload drops the loaded state so that later reads come from the file. Outputs are preset to a
// junk pattern, which shows whether a call really wrote them.
constexpr DWORD kUntouched = 0xdeadbeef;

// Binary mode keeps the \r\n pairs that the exact file comparison relies on. A file that cannot be
// opened gives an empty string, so a search in it finds nothing.
std::string ReadHostFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is a temporary that ends with the statement, so the bytes
// are written out and the file is closed before the function returns.
void WriteHostFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Makes the process read the device's registry.reg afresh, as a new process would.
void Reload(const TempDevice& dev) {
    // Selecting the same folder again is what discards the loaded keys. The tests close their
    // earlier handles before this call and open new ones after it.
    qmr::SetDeviceRoot(dev.root().string());
}

// The handle starts as junk, so a call that reports success without storing a key shows up later.
// EXPECT is used because gtest's ASSERT macros work only in functions returning void, so the
// caller gets a handle back even after a failure. The caller closes it.
HKEY Create(HKEY root, LPCWSTR path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = reinterpret_cast<HKEY>(static_cast<uintptr_t>(kUntouched));
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
}

// The length counts the terminator, as REG_SZ data should: "one" is stored as four units. A null
// name sets the key's default value.
LONG SetText(HKEY key, LPCWSTR name, const std::wstring& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

// Stores the four bytes as they lie in memory, so 2 reads back as {2, 0, 0, 0} on a little-endian
// host.
LONG SetDword(HKEY key, LPCWSTR name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The result of one query. The junk presets keep a field that was never filled from passing for
// ERROR_SUCCESS or a real type.
struct Read {
    LONG error = static_cast<LONG>(kUntouched);
    DWORD type = kUntouched;
    std::vector<BYTE> data;
};

// Asks twice: first without a buffer to learn the size, then with one of exactly that size. If the
// first call fails, its error is returned and the data stays empty.
Read Query(HKEY key, LPCWSTR name) {
    Read r;
    DWORD size = 0;
    r.error = RegQueryValueExW(key, name, nullptr, &r.type, nullptr, &size);
    if (r.error != ERROR_SUCCESS)
        return r;
    // The 0xAB fill makes bytes that the second call failed to write differ from expected zeros.
    r.data.assign(size, 0xAB);
    r.error = RegQueryValueExW(key, name, nullptr, &r.type, r.data.data(), &size);
    // Cuts the data to the size the second call reported, so a wrong count there also shows in
    // comparisons.
    r.data.resize(size);
    return r;
}

// Drops at most one terminator, so inner or doubled terminators stay visible. Data holding just a
// terminator, and data with no bytes, both give an empty string.
std::wstring TextOf(const Read& r) {
    std::wstring text(reinterpret_cast<const WCHAR*>(r.data.data()), r.data.size() / sizeof(WCHAR));
    if (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

// Copies the units as they are and adds no terminator. Three letters give three units, which is
// how the unterminated case below is made.
std::vector<BYTE> Units(const std::wstring& text) {
    std::vector<BYTE> bytes(text.size() * sizeof(WCHAR));
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

} // namespace

// A wide literal with its inner terminators, without the one the compiler adds.
#define WIDE_BYTES(literal) Units(std::wstring(literal, std::size(literal) - 1))

// Each process sees the other's value only through registry.reg, so a set has to be on disk by the
// time the call returns.
TEST(Registry, a_value_set_here_is_read_by_a_new_process_and_the_other_way_round) {
    TempDevice dev;
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Probe");
    ASSERT_EQ(SetText(key, L"FromParent", L"parent text"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(qmr::testing::RunRegistryProbe(dev, "get 'Software\\Probe' FromParent"), "parent text");

    // The child leaves without running any exit code: the value must already be in the file.
    ASSERT_EQ(qmr::testing::RunRegistryProbe(dev, "set-and-die 'Software\\Probe' FromChild 'child text'"),
              "");
    // The parent still holds the keys it loaded before the child wrote, so it must read the file
    // again to see FromChild. FromParent is checked too, because the child's save rewrites the
    // file and must carry over what was there.
    Reload(dev);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Probe", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(TextOf(Query(key, L"FromChild")), L"child text");
    EXPECT_EQ(TextOf(Query(key, L"FromParent")), L"parent text");
    RegCloseKey(key);
    // The temporary file used for saving must not outlive a successful save.
    EXPECT_FALSE(std::filesystem::exists(dev.root() / "registry.reg.tmp"));
}

// A batch holds back only the writes of the thread that opened it. Batches nest, and the outermost
// one does the saving when it goes out of scope.
TEST(Registry, a_batch_writes_its_changes_once_at_its_end_while_other_threads_write_at_once) {
    TempDevice dev;
    const auto file = dev.root() / "registry.reg";
    {
        qmr::registry::Batch batch;
        HKEY key = Create(HKEY_LOCAL_MACHINE, L"Software\\Batched");
        ASSERT_EQ(SetText(key, L"First", L"one"), ERROR_SUCCESS);
        {
            qmr::registry::Batch inner; // ending an inner batch writes nothing yet
            ASSERT_EQ(SetText(key, L"Second", L"two"), ERROR_SUCCESS);
        }
        RegCloseKey(key);
        // Neither the end of the inner batch nor closing the key may save. A file that does not
        // exist yet also satisfies this check.
        EXPECT_EQ(ReadHostFile(file).find("Batched"), std::string::npos);

        // A page's value set on another thread meanwhile is on disk when its call returns.
        std::thread page([] {
            HKEY other = Create(HKEY_CURRENT_USER, L"Software\\Page");
            EXPECT_EQ(SetText(other, L"Value", L"set"), ERROR_SUCCESS);
            RegCloseKey(other);
        });
        // The join comes before the read, so the other thread's calls have returned, while the
        // outer batch on this thread is still open.
        page.join();
        EXPECT_NE(ReadHostFile(file).find("\"Value\"=\"set\""), std::string::npos);
    }
    // Runs after the block has closed, because the outer batch saves in its destructor. Reloading
    // any earlier would lose both batched values.
    Reload(dev);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Batched", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(TextOf(Query(key, L"First")), L"one");
    EXPECT_EQ(TextOf(Query(key, L"Second")), L"two");
    RegCloseKey(key);
}

// Rights are fixed when a handle is opened and checked on each later call, whatever the key itself
// would allow through another handle.
TEST(Registry, a_key_opened_for_reading_refuses_writes) {
    TempDevice dev;
    // Creating the deep path also makes ReadOnly. Child has to exist so that the refused deletion
    // below is due to missing rights and not to a missing key.
    HKEY setup = Create(HKEY_LOCAL_MACHINE, L"Software\\ReadOnly\\Child");
    RegCloseKey(setup);
    setup = Create(HKEY_LOCAL_MACHINE, L"Software\\ReadOnly");
    ASSERT_EQ(SetDword(setup, L"Kept", 7), ERROR_SUCCESS);
    RegCloseKey(setup);

    // The casts give the braced list a single element type. A handle opened with no rights at all
    // behaves like a reading one here: it refuses changes but still answers queries.
    for (REGSAM access : {static_cast<REGSAM>(KEY_READ), static_cast<REGSAM>(KEY_QUERY_VALUE), REGSAM{0}}) {
        SCOPED_TRACE(access);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\ReadOnly", 0, access, &key), ERROR_SUCCESS);
        EXPECT_EQ(SetDword(key, L"Kept", 8), ERROR_ACCESS_DENIED);
        EXPECT_EQ(SetDword(key, L"New", 8), ERROR_ACCESS_DENIED);
        EXPECT_EQ(RegDeleteValueW(key, L"Kept"), ERROR_ACCESS_DENIED);
        EXPECT_EQ(RegDeleteKeyW(key, L"Child"), ERROR_ACCESS_DENIED);
        // Starts as junk to show that a refused creation sets the output handle to null.
        HKEY sub = reinterpret_cast<HKEY>(static_cast<uintptr_t>(kUntouched));
        EXPECT_EQ(RegCreateKeyExW(key, L"Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_ACCESS_DENIED);
        EXPECT_EQ(sub, nullptr);
        // Reading 7 back proves that neither the refused set to 8 nor the refused deletion touched
        // the value.
        DWORD value = kUntouched, size = sizeof value;
        EXPECT_EQ(RegQueryValueExW(key, L"Kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(value, 7u);
        RegCloseKey(key);
    }

    // Write-only rights cannot read.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\ReadOnly", 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    DWORD size = 4;
    // Even asking for the size alone counts as reading and is refused. The set that follows
    // succeeds through the same handle.
    EXPECT_EQ(RegQueryValueExW(key, L"Kept", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetDword(key, L"Kept", 9), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Sets every case, reloads, then compares type and bytes exactly, so nothing may be normalised on
// the way: no terminator added, none removed, no type replaced.
TEST(Registry, values_of_every_type_come_back_from_the_file_unchanged) {
    TempDevice dev;
    // A hundred bytes that wrap past 255: index 37 gives 259, stored as 3. The pattern makes a
    // lost or swapped byte visible.
    std::vector<BYTE> binary(100);
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<BYTE>(i * 7);
    // An empty name stands for the default value. The rows include text with quotes, backslashes
    // and line breaks, text without a terminator, and data of no bytes. Number is 0x8000000A in
    // little-endian order, which has its top bit set.
    struct Case {
        LPCWSTR name;
        DWORD type;
        std::vector<BYTE> data;
    } cases[] = {
        {L"", REG_SZ, WIDE_BYTES(L"default\0")},
        {L"Text", REG_SZ, WIDE_BYTES(L"C:\\path \"q\" \x00E9\x4E2D\0")},
        {L"Empty", REG_SZ, WIDE_BYTES(L"\0")},
        {L"Lines", REG_SZ, WIDE_BYTES(L"a\r\n[HKEY_LOCAL_MACHINE\\Forged]\r\n\"x\"=\"y\"\0")},
        {L"Unterminated", REG_SZ, Units(L"abc")},
        {L"Number", REG_DWORD, {0x0A, 0x00, 0x00, 0x80}},
        {L"Blob", REG_BINARY, binary},
        {L"NoBytes", REG_BINARY, {}},
        {L"Multi", REG_MULTI_SZ, WIDE_BYTES(L"one\0two \"quoted\"\0\x4E2D\x6587\0\0")},
        {L"Expand", REG_EXPAND_SZ, WIDE_BYTES(L"%windir%\0")},
        {L"Wide", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {L"Name with \"quotes\" and \\", REG_SZ, WIDE_BYTES(L"v\0")},
    };
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"Software\\Types");
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    RegCloseKey(key);

    // Without this the queries below would be answered from memory and would prove nothing about
    // the file.
    Reload(dev);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Types", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const auto& c : cases) {
        SCOPED_TRACE(qmr::Utf8FromWide(c.name));
        Read r = Query(key, c.name);
        ASSERT_EQ(r.error, ERROR_SUCCESS);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.data, c.data);
    }
    // The Lines value contains text shaped like a key header and a value line. Finding no such key
    // shows that the text came back as data and was not read as structure.
    HKEY forged = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Forged", 0, KEY_READ, &forged), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// Compares the entire file, so line ends, blank lines, letter case of hex digits and the order of
// values all matter. Software gets a header of its own although it holds no values.
TEST(Registry, the_file_is_written_in_registry_editor_text_form) {
    TempDevice dev;
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Form");
    ASSERT_EQ(SetText(key, nullptr, L"dflt"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, L"Path", L"\\QMRFlash\\a\"b"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, L"Index", 10), ERROR_SUCCESS);
    const BYTE bytes[] = {0x01, 0xAB};
    ASSERT_EQ(RegSetValueExW(key, L"Bin", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    // The explicit length keeps the inner and closing terminators, which a constructor from a
    // plain pointer would stop at.
    std::wstring multi(L"a\0b\0\0", 5);
    ASSERT_EQ(RegSetValueExW(key, L"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi.data()),
                             static_cast<DWORD>(multi.size() * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Values appear in the order they were set, with the default value written as @. Backslashes
    // and quotes in text are escaped, and 10 becomes eight hex digits, 0000000a. The list's five
    // units are written as two bytes each, low byte first, giving ten bytes.
    EXPECT_EQ(ReadHostFile(dev.root() / "registry.reg"), "Windows Registry Editor Version 5.00\r\n"
                                                         "\r\n"
                                                         "[HKEY_CURRENT_USER\\Software]\r\n"
                                                         "\r\n"
                                                         "[HKEY_CURRENT_USER\\Software\\Form]\r\n"
                                                         "@=\"dflt\"\r\n"
                                                         "\"Path\"=\"\\\\QMRFlash\\\\a\\\"b\"\r\n"
                                                         "\"Index\"=dword:0000000a\r\n"
                                                         "\"Bin\"=hex:01,ab\r\n"
                                                         "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                                                         "\r\n");
}

// Covers input that the program itself does not write: a byte order mark, bare \n line ends,
// comments, a continued hex line, deletions and broken lines. One bad line must not stop the lines
// after it from loading.
TEST(Registry, a_hand_written_file_loads_and_its_malformed_lines_are_skipped_with_a_debug_line) {
    TempDevice dev;
    WriteHostFile(dev.root() / "registry.reg",
                  "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                  "\n"
                  "; a comment\n"
                  "[HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles\\SDMemory]\n"
                  "\"Folder\"=\"Storage Card\"\n"
                  "\"Bad dword\"=dword:xyz\n"
                  "\"Long\"=hex:00,01,02,\\\n"
                  "  03,04\n"
                  "\"NoEquals\"\n"
                  "\"Wide\"=hex(2):25,00,41,00,25,00,00,00\n"
                  "@=dword:00000001\n"
                  "[HKEY_NOWHERE\\Key]\n"
                  "\"Lost\"=\"x\"\n"
                  "[HKEY_CURRENT_USER\\Gone]\n"
                  "\"v\"=\"1\"\n"
                  "[-HKEY_CURRENT_USER\\Gone]\n"
                  "[HKEY_CURRENT_USER\\Kept]\n"
                  "\"a\"=\"1\"\n"
                  "\"a\"=-\n"
                  "\"b\"=\"unterminated\n"
                  "\"c\"=\"2\"\n");
    // Cleared before the reload, so that the count at the end covers just the lines logged for
    // this file.
    qmr::debuglog::Clear();
    Reload(dev);
    HKEY key = nullptr;
    // The path is given in lower case although the file has mixed case, so lookups of loaded keys
    // ignore case as well.
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"system\\storagemanager\\profiles\\sdmemory", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    EXPECT_EQ(TextOf(Query(key, L"Folder")), L"Storage Card");
    // The backslash at the end of the line joins it with the next, so the five bytes from both
    // lines form one value.
    EXPECT_EQ(Query(key, L"Long").data, (std::vector<BYTE>{0, 1, 2, 3, 4}));
    // The number in hex(2) is the value type, REG_EXPAND_SZ. The bytes 25 00, 41 00, 25 00, 00 00
    // are the units %, A, % and a terminator.
    Read wide = Query(key, L"Wide");
    EXPECT_EQ(wide.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(TextOf(wide), L"%A%");
    Read dflt = Query(key, nullptr);
    EXPECT_EQ(dflt.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(Query(key, L"Bad dword").error, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    HKEY gone = nullptr;
    // The header with a minus sign removes the key that the lines before it had just made, along
    // with its value.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Gone", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Kept", 0, KEY_READ, &key), ERROR_SUCCESS);
    // A value set to a bare minus sign is deleted, and one with an unclosed quote is skipped.
    // Loading goes on under the same key, so c is still found.
    EXPECT_EQ(Query(key, L"a").error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(key, L"b").error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(TextOf(Query(key, L"c")), L"2");
    RegCloseKey(key);

    EXPECT_TRUE(qmr::debuglog::Contains(L"registry.reg: line 6 ignored: bad dword"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"registry.reg: line 9 ignored: missing '='"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"registry.reg: line 12 ignored: bad key path"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"registry.reg: line 20 ignored: bad quoted text"));
    EXPECT_EQ(qmr::debuglog::Count(L"registry.reg: line"), 4u); // the value under the bad key goes with it
}

// The size argument goes in as the room available and comes out as the room needed, both in bytes.
TEST(Registry, query_reports_the_size_it_needs_when_the_buffer_is_short) {
    TempDevice dev;
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"Software\\Sizes");
    ASSERT_EQ(SetText(key, L"Folder", L"Storage Card"), ERROR_SUCCESS);
    // Twelve characters and the terminator.
    const DWORD needed = 13 * sizeof(WCHAR);

    DWORD type = kUntouched, size = kUntouched;
    EXPECT_EQ(RegQueryValueExW(key, L"Folder", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    WCHAR buffer[13];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // One byte too few is already an error, yet the call still reports the full size and the type,
    // so a caller can enlarge its buffer and retry.
    size = needed - 1;
    type = kUntouched;
    EXPECT_EQ(RegQueryValueExW(key, L"Folder", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    size = needed;
    EXPECT_EQ(RegQueryValueExW(key, L"Folder", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, L"Storage Card");

    // A buffer without a size pointer is refused, since the call could not know how much room
    // there is.
    EXPECT_EQ(RegQueryValueExW(key, L"Folder", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExW(key, L"None", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

// The second set changes the data but not the spelling of the name: enumeration gives ValueName,
// while the value read is 2.
TEST(Registry, names_ignore_letter_case_and_keep_the_case_first_given) {
    TempDevice dev;
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"Software\\MixedCase");
    ASSERT_EQ(SetDword(key, L"ValueName", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, L"VALUENAME", 2), ERROR_SUCCESS); // the same value
    RegCloseKey(key);

    DWORD disposition = kUntouched;
    // Opens the existing key in spite of the different case and the backslash at the end of the
    // path, and must not rename it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\mixedcase\\", 0, nullptr, 0, KEY_READ, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    WCHAR name[32];
    DWORD length = 32, type = kUntouched;
    ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"ValueName");
    EXPECT_EQ(Query(key, L"valuename").data, (std::vector<BYTE>{2, 0, 0, 0}));
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"software", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The length is both input and output: room for 32 units goes in, and 9 comes back, which
    // leaves out the terminator.
    length = 32;
    ASSERT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"MixedCase");
    EXPECT_EQ(length, 9u);
    RegCloseKey(key);
}

// Sub-keys come back sorted by name, whatever order they were made in, whereas values keep their
// order of creation.
TEST(Registry, enumeration_walks_sub_keys_and_values_by_index_until_no_more_items) {
    TempDevice dev;
    for (LPCWSTR path : {L"Profiles\\SDMemory", L"Profiles\\MMC", L"Profiles\\FlashDrv"})
        RegCloseKey(Create(HKEY_LOCAL_MACHINE, path));
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"Profiles");
    ASSERT_EQ(SetDword(key, L"Second", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, L"First", 1), ERROR_SUCCESS);

    std::vector<std::wstring> keys;
    // Ends at ERROR_NO_MORE_ITEMS; any other error fails the assertion and leaves the test. The
    // length is set again on every round because each call overwrites it.
    for (DWORD i = 0;; ++i) {
        WCHAR name[260];
        DWORD length = 260;
        LONG error = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(error, ERROR_SUCCESS);
        EXPECT_EQ(length, wcslen(name));
        keys.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"FlashDrv", L"MMC", L"SDMemory"}));

    // FlashDrv needs nine units with its terminator, so three are too few.
    WCHAR small[3];
    DWORD length = 3;
    EXPECT_EQ(RegEnumKeyExW(key, 0, small, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    WCHAR name[16];
    DWORD type = kUntouched, value = kUntouched, size = 2;
    length = 16;
    // The name fits but the data does not: two bytes are offered for a four-byte number, and the
    // call reports 4. Both sizes are set again before the retry.
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    size = sizeof value;
    length = 16;
    ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, L"Second"); // values keep the order they were made in
    EXPECT_EQ(value, 2u);
    length = 16;
    EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    DWORD subKeys = kUntouched, values = kUntouched, maxName = kUntouched;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxName, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(values, 2u);
    // The longest sub-key name, as in SDMemory, counted without its terminator.
    EXPECT_EQ(maxName, 8u);
    RegCloseKey(key);
}

// The handle to the deepest key is kept open across the deletion of its parent. It then reports
// ERROR_KEY_DELETED for reads and writes but must still be closed, which succeeds.
TEST(Registry, deleting_a_key_removes_its_whole_tree_and_open_handles_see_it_gone) {
    TempDevice dev;
    HKEY deep = Create(HKEY_CLASSES_ROOT, L"CLSID\\{X}\\InprocServer32");
    ASSERT_EQ(SetText(deep, nullptr, L"Server.dll"), ERROR_SUCCESS);
    HKEY clsid = Create(HKEY_CLASSES_ROOT, L"CLSID");

    EXPECT_EQ(RegDeleteKeyW(clsid, L"{x}"), ERROR_SUCCESS);
    EXPECT_EQ(SetText(deep, L"ThreadingModel", L"Both"), ERROR_KEY_DELETED);
    EXPECT_EQ(Query(deep, nullptr).error, ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(clsid, L"{X}"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(clsid);

    // The deletion must have reached the file too. The key that held the deleted tree remains.
    Reload(dev);
    HKEY key = reinterpret_cast<HKEY>(static_cast<uintptr_t>(kUntouched));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{X}", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Separates the kinds of refusal: an unknown handle, a malformed path with a leading or doubled
// backslash, and bad arguments. Line breaks are refused in key and value names, although value
// data may contain them.
TEST(Registry, bad_handles_and_paths_are_refused) {
    TempDevice dev;
    HKEY key = nullptr;
    const BYTE one[4] = {1, 0, 0, 0};
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234567));
    EXPECT_EQ(RegSetValueExW(bogus, L"x", 0, REG_DWORD, one, 4), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(bogus, L"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_BAD_PATHNAME);
    EXPECT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"a\nb", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
    // Null data with a length of four is refused before anything is stored.
    EXPECT_EQ(RegSetValueExW(HKEY_LOCAL_MACHINE, L"x", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(HKEY_LOCAL_MACHINE, L"line\nbreak", 0, REG_DWORD, one, 4),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS); // predefined keys stay usable
    EXPECT_EQ(RegSetValueExW(HKEY_LOCAL_MACHINE, L"AtRoot", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
}

// Setting a value succeeds once it is in memory, even when saving fails. The failure shows in the
// debug log and in RegFlushKey, and the earlier file keeps its bytes.
TEST(Registry, a_write_that_fails_leaves_the_old_file_whole_and_flush_reports_it) {
    TempDevice dev;
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Atomic");
    ASSERT_EQ(SetText(key, L"v", L"old"), ERROR_SUCCESS);
    const std::string before = ReadHostFile(dev.root() / "registry.reg");

    // A folder where the temporary file goes makes every write fail.
    std::filesystem::create_directory(dev.root() / "registry.reg.tmp");
    qmr::debuglog::Clear();
    EXPECT_EQ(SetText(key, L"v", L"new"), ERROR_SUCCESS); // kept in memory, as a lazy flush would
    EXPECT_EQ(TextOf(Query(key, L"v")), L"new");
    EXPECT_EQ(ReadHostFile(dev.root() / "registry.reg"), before);
    EXPECT_TRUE(qmr::debuglog::Contains(L"registry.reg: cannot write"));
    EXPECT_EQ(RegFlushKey(key), ERROR_CANTWRITE);

    std::filesystem::remove(dev.root() / "registry.reg.tmp");
    // The flush writes what the failed save left pending, with no new set needed. The second
    // process then confirms that the file holds the new text.
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(qmr::testing::RunRegistryProbe(dev, "get 'Software\\Atomic' v"), "new");
}

// The marker text shows whether a save took place, since any save replaces it. No reload may
// happen in between: the registry has to go on from its memory, not from the marker.
TEST(Registry, setting_a_value_to_what_it_holds_writes_nothing_unless_an_earlier_write_failed) {
    TempDevice dev;
    const auto file = dev.root() / "registry.reg";
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\Same");
    ASSERT_EQ(SetText(key, L"v", L"one"), ERROR_SUCCESS);
    WriteHostFile(file, "marker"); // a write would replace it
    EXPECT_EQ(SetText(key, L"v", L"one"), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, L"d", 1), ERROR_SUCCESS); // nothing held yet: written
    EXPECT_NE(ReadHostFile(file), "marker");
    WriteHostFile(file, "marker");
    EXPECT_EQ(SetDword(key, L"d", 1), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, L"V", L"one"), ERROR_SUCCESS); // names ignore case
    EXPECT_EQ(ReadHostFile(file), "marker");
    // These are the bytes that the number 1 already has, so only the type differs, and that alone
    // has to cause a save.
    EXPECT_EQ(RegSetValueExW(key, L"d", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
              ERROR_SUCCESS); // same bytes, another type
    EXPECT_NE(ReadHostFile(file), "marker");

    // The value a failed write kept in memory reaches the file when it is set again.
    std::filesystem::create_directory(dev.root() / "registry.reg.tmp");
    // Memory now holds "two" while the file does not. Comparing with memory alone would skip the
    // repeated set below, so the failed save has to be remembered.
    ASSERT_EQ(SetText(key, L"v", L"two"), ERROR_SUCCESS);
    std::filesystem::remove(dev.root() / "registry.reg.tmp");
    ASSERT_EQ(SetText(key, L"v", L"two"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(qmr::testing::RunRegistryProbe(dev, "get 'Software\\Same' v"), "two");
}

// Keys can still be made in memory, but a save would destroy contents that were never loaded, so
// flushing reports failure instead.
TEST(Registry, an_existing_file_that_cannot_be_read_is_never_overwritten) {
    TempDevice dev;
    std::filesystem::create_directory(dev.root() / "registry.reg"); // unreadable as a file
    Reload(dev);
    // Cleared after the reload, so the "cannot read" line must be logged by the registry calls
    // that follow.
    qmr::debuglog::Clear();
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\X");
    EXPECT_EQ(RegFlushKey(key), ERROR_CANTWRITE);
    EXPECT_TRUE(std::filesystem::is_directory(dev.root() / "registry.reg"));
    EXPECT_TRUE(qmr::debuglog::Contains(L"registry.reg: cannot read"));
    RegCloseKey(key);
}

TEST(Registry, keys_of_a_device_no_longer_selected_are_gone_and_volatile_keys_are_not_saved) {
    TempDevice first;
    HKEY key = Create(HKEY_CURRENT_USER, L"Software\\First");
    // Constructing a second device selects it. The handle opened under the first one then reports
    // its key as deleted.
    TempDevice second;
    EXPECT_EQ(SetDword(key, L"x", 1), ERROR_KEY_DELETED);
    RegCloseKey(key);
    HKEY other = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\First", 0, KEY_READ, &other),
              ERROR_FILE_NOT_FOUND);

    HKEY gone = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Session", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &gone, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(gone, L"x", 1), ERROR_SUCCESS);
    RegCloseKey(gone);
    // Making this lasting key saves the file while the volatile one is still in memory, so the
    // save itself has to leave Session out.
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Lasting"));
    Reload(second);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Session", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Lasting", 0, KEY_READ, &gone), ERROR_SUCCESS);
    RegCloseKey(gone);
}

// Six threads save the same file in turn or together, and no save may drop what another thread has
// already set.
TEST(Registry, threads_writing_their_own_keys_at_once_all_reach_the_file) {
    TempDevice dev;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The index is captured by value, because the loop changes it while the threads run. A
        // thread that cannot create its key just returns, and the missing key is noticed after the
        // reload.
        threads.emplace_back([t] {
            std::wstring path = L"Software\\Thread" + std::to_wstring(t);
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr) != ERROR_SUCCESS)
                return;
            for (DWORD i = 0; i < 20; ++i)
                SetDword(key, (L"v" + std::to_wstring(i)).c_str(), i + static_cast<DWORD>(t) * 100);
            RegCloseKey(key);
        });
    }
    for (auto& t : threads)
        t.join();
    Reload(dev);
    for (int t = 0; t < 6; ++t) {
        std::wstring path = L"Software\\Thread" + std::to_wstring(t);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD values = 0;
        ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                   nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(values, 20u);
        DWORD last = kUntouched, size = sizeof last;
        EXPECT_EQ(RegQueryValueExW(key, L"v19", nullptr, nullptr, reinterpret_cast<BYTE*>(&last), &size),
                  ERROR_SUCCESS);
        // Each thread offsets its numbers by a hundred times its index: for thread 3 the last
        // value is 19 + 300 = 319. A value saved under another thread's key would therefore be
        // noticed.
        EXPECT_EQ(last, static_cast<DWORD>(19 + t * 100));
        RegCloseKey(key);
    }
}
