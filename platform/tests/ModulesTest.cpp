// Libraries: where LoadLibraryW finds a unit library, its exports, its reference count and module paths.
#include "TestFiles.h"
#include "qmr/debuglog.h"
#include "qmr/modules.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"
#include "windows.h"

#include <gtest/gtest.h>

using qmr::testing::InstallTestServer;
using qmr::testing::TempDevice;

namespace {

// Restores the default host program after each test.
class Modules : public ::testing::Test {
protected:
    // The host path is shared by the whole process and steers the library search, so a value left
    // behind would change where the next test finds its libraries.
    void TearDown() override { qmr::SetHostProgramPath(L"\\Windows\\Shell.exe"); }

    // The text is cut at the returned length, not at the terminator, so comparing it with a path
    // also checks that length. A return of zero becomes a marker that no path can equal.
    static std::wstring FileNameOf(HMODULE module) {
        WCHAR path[MAX_PATH];
        std::fill(std::begin(path), std::end(path), L'#');
        DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
        return length == 0 ? L"<none>" : std::wstring(path, length);
    }
};

} // namespace

TEST_F(Modules, a_bare_name_is_found_beside_the_host_program_before_the_windows_folder) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    // The second copy differs in the case of its name, so the path reported after loading shows
    // which of the two files was chosen.
    InstallTestServer(dev, "Program Files/Shell", "testserver.DLL");
    // The host folder comes first when it holds the library. Row four has no copy there and falls
    // back to the Windows folder. A full path, as in row five, does not depend on the host,
    // matches in any case, and is reported with the spelling stored on the device.
    struct Case {
        const wchar_t* host;
        const wchar_t* name;
        const wchar_t* found;
    } cases[] = {
        {L"\\Windows\\Shell.exe", L"TestServer.dll", L"\\Windows\\TestServer.dll"},
        {L"\\Windows\\Shell.exe", L"TESTSERVER", L"\\Windows\\TestServer.dll"}, // ".dll" added
        {L"\\Program Files\\Shell\\Host.exe", L"TestServer.dll", L"\\Program Files\\Shell\\testserver.DLL"},
        {L"\\Elsewhere\\Host.exe", L"TestServer.dll", L"\\Windows\\TestServer.dll"},
        {L"\\Elsewhere\\Host.exe", L"\\program files\\shell\\TestServer.dll",
         L"\\Program Files\\Shell\\testserver.DLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qmr::Utf8FromWide(c.host) + " " + qmr::Utf8FromWide(c.name));
        qmr::SetHostProgramPath(c.host);
        SetLastError(0xdeadbeef);
        HMODULE module = LoadLibraryW(c.name);
        ASSERT_NE(module, nullptr) << GetLastError();
        EXPECT_EQ(FileNameOf(module), c.found);
        // Each row must free its library, or a later row could be answered by one that is still
        // loaded.
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(Modules, missing_or_unloadable_libraries_fail_with_the_documented_errors) {
    // Three entries exist but cannot be used: a text file, a folder with a library name, and a
    // library with an unresolved import. No working library is installed, so the plain TestServer
    // row has nothing to find.
    TempDevice dev;
    dev.writeFile("Windows/NotElf.dll", "this is no shared object");
    dev.makeDir("Windows/Folder.dll");
    qmr::testing::InstallBrokenLibrary(dev, "Windows");
    // A folder counts as not found, not as a bad file. In the row with two parent steps, the first
    // leads from Windows to the device root and the second would leave it, so access is denied
    // before existence matters.
    struct Case {
        const wchar_t* name;
        DWORD error;
    } cases[] = {
        {L"Missing.dll", ERROR_MOD_NOT_FOUND},
        {L"\\Windows\\Missing.dll", ERROR_MOD_NOT_FOUND},
        {L"\\NoFolder\\Missing.dll", ERROR_MOD_NOT_FOUND},
        {L"Folder.dll", ERROR_MOD_NOT_FOUND},
        {L"TestServer", ERROR_MOD_NOT_FOUND},
        {L"\\Windows\\..\\..\\x.dll", ERROR_ACCESS_DENIED},
        {L"NotElf.dll", ERROR_BAD_FORMAT},
        {L"Broken.dll", ERROR_PROC_NOT_FOUND}, // a function it imports is missing
        {L"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qmr::Utf8FromWide(c.name));
        // The marker proves that the error read below was set by this very call.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(LoadLibraryW(c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The error code does not name the library, so the debug log is expected to.
    EXPECT_TRUE(qmr::debuglog::Contains(L"LoadLibraryW: Broken.dll cannot be loaded"));
}

TEST_F(Modules, the_same_library_loaded_twice_is_one_handle_counted_until_the_last_free) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    HMODULE first = LoadLibraryW(L"TestServer.dll");
    ASSERT_NE(first, nullptr);
    // The path and its case differ but the file is the same, so this raises the count to 2 instead
    // of loading again.
    HMODULE second = LoadLibraryW(L"\\WINDOWS\\testserver.dll");
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetModuleHandleW(L"testserver.dll"), first);
    EXPECT_EQ(GetModuleHandleW(L"\\Windows\\TestServer.dll"), first);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(first, "DllGetClassObject"), nullptr); // one reference left
    EXPECT_TRUE(FreeLibrary(second));

    // After the last free the two lookups differ: a search by name reports the module as not
    // found, while calls that are given the old handle reject the handle itself.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetModuleHandleW(L"TestServer.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(first, "DllGetClassObject"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Modules, a_name_loaded_from_two_devices_finds_the_newest_library) {
    TempDevice first;
    InstallTestServer(first, "Windows");
    HMODULE older = LoadLibraryW(L"TestServer.dll");
    ASSERT_NE(older, nullptr);
    // The first device stays alive, but from here on paths resolve on the second one. The same
    // name therefore leads to a different file.
    TempDevice second;
    InstallTestServer(second, "Windows");
    HMODULE newer = LoadLibraryW(L"TestServer.dll");
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(newer, older); // another file, so another library
    EXPECT_EQ(GetModuleHandleW(L"TestServer.dll"), newer);
    // The newer library is freed first to show that the name then falls back to the older one,
    // which stayed loaded all along.
    FreeLibrary(newer);
    EXPECT_EQ(GetModuleHandleW(L"TestServer.dll"), older);
    FreeLibrary(older);
}

TEST_F(Modules, exports_are_found_by_narrow_or_wide_name_and_a_missing_one_is_reported) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    HMODULE module = LoadLibraryW(L"TestServer.dll");
    ASSERT_NE(module, nullptr);
    FARPROC narrow = GetProcAddress(module, "DllRegisterServer");
    EXPECT_NE(narrow, nullptr);
    // The wide function and the wide overload of GetProcAddress must both lead to the same address
    // as the narrow name.
    EXPECT_EQ(GetProcAddressW(module, L"DllRegisterServer"), narrow);
    EXPECT_EQ(GetProcAddress(module, L"DllRegisterServer"), narrow);

    // Export names are matched by exact case, unlike library names, so the lower-case spelling of
    // an existing export is missing too. An empty name gets the same error.
    struct Case {
        const char* name;
    } missing[] = {{"ShowVersion"}, {"dllregisterserver"}, {""}};
    for (const auto& c : missing) {
        SCOPED_TRACE(c.name);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetProcAddress(module, c.name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    SetLastError(0xdeadbeef);
    // Win32 passes an ordinal as a small number in place of the pointer, so this value must not be
    // read as text.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), nullptr); // ordinals name nothing here
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    FreeLibrary(module);
}

TEST_F(Modules, the_module_file_name_is_the_host_program_path_cut_to_the_buffer) {
    EXPECT_EQ(FileNameOf(nullptr), L"\\Windows\\Shell.exe");
    // A null name gives the handle of the host program, which yields the same path as a null
    // handle.
    EXPECT_EQ(FileNameOf(GetModuleHandleW(nullptr)), L"\\Windows\\Shell.exe");
    qmr::SetHostProgramPath(L"\\QMRFlash\\Shell\\Host.exe");
    EXPECT_EQ(FileNameOf(nullptr), L"\\QMRFlash\\Shell\\Host.exe");

    WCHAR small[8];
    std::fill(std::begin(small), std::end(small), L'#');
    SetLastError(0xdeadbeef);
    // Seven characters and the terminator fit. The return value is the buffer size of 8 and not
    // the 7 characters stored, which together with the error tells the caller that the path was
    // cut.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_STREQ(small, L"\\QMRFla");

    SetLastError(0xdeadbeef);
    // The address of a local buffer serves as a handle that belongs to no library. Here the error
    // is module not found, where FreeLibrary reports an invalid handle.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(small), small, 8), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}
