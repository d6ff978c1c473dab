// The COM run time: class registration through the registry, object creation, class id text, initialising.
#include "TestFiles.h"
#include "TestThing.h"
#include "qmr/debuglog.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"
#include "windows.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using qmr::testing::InstallPlainLibrary;
using qmr::testing::InstallTestServer;
using qmr::testing::TempDevice;

namespace {

// {11111111-2222-3333-4455-66778899AABB}
DEFINE_GUID(CLSID_Other, 0x11111111, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB);
// Follows a COM class from its registry entry to a live object on a temporary device. A test first
// installs a server file there and then registers it: RunDllRegisterServer lets the server write
// its own entries, while SetClassServer points a class id straight at a file. CoCreateInstance
// then looks up the class, loads the library and hands back an object that the test must release.
// The remaining tests cover the text form of ids, the initialising count of each thread and
// creation from several threads at once.
#define OTHER_CLSID_TEXT L"{11111111-2222-3333-4455-66778899AABB}"

// A non-null start value for out pointers that is never dereferenced. Finding null afterwards
// proves that the failing call cleared the pointer.
void* Garbage() {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0xdeadbeef));
}

// What a plug-in does to register a server file: load it, call DllRegisterServer, free it.
HRESULT RunDllRegisterServer(LPCWSTR file) {
    HMODULE module = LoadLibraryW(file);
    if (module == nullptr)
        return E_FAIL;
    // A library without this export gives E_FAIL, but it is still freed below.
    auto reg = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    HRESULT hr = reg != nullptr ? reg() : E_FAIL;
    // The function lies inside the module, so the library can be freed only after the call has
    // returned.
    FreeLibrary(module);
    return hr;
}

// Opens or creates the class's InprocServer32 key and overwrites its default value, so calling it
// again redirects the class. It returns void because the ASSERT macros need that, and a failed one
// leaves only this helper while the calling test goes on.
void SetClassServer(LPCWSTR clsidText, LPCWSTR server) {
    std::wstring path = std::wstring(L"CLSID\\") + clsidText + L"\\InprocServer32";
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The null name selects the key's default value. The size is in bytes and includes the
    // terminator: Gone.dll is 9 * sizeof(WCHAR).
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server),
                             static_cast<DWORD>((wcslen(server) + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace

TEST(Com, a_class_is_not_registered_until_its_server_registered_itself_and_then_is_created) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    void* object = Garbage();
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(RunDllRegisterServer(L"TestServer.dll"), S_OK);
    ITestThing* thing = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing,
                               reinterpret_cast<void**>(&thing)),
              S_OK);
    ASSERT_NE(thing, nullptr);
    LONG sum = 0;
    EXPECT_EQ(thing->Add(2, 40, &sum), S_OK);
    EXPECT_EQ(sum, 42);
    // The count comes from the server and covers all its objects, so it rises to 2 below when a
    // second one is created, even though this one is asked.
    EXPECT_EQ(thing->LiveObjects(), 1u);

    // The registration is in the device's file: a fresh load of it still finds the class.
    qmr::SetDeviceRoot(dev.root().string());
    IUnknown* unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&unknown)),
              S_OK);
    EXPECT_EQ(thing->LiveObjects(), 2u);
    // The two pointers belong to separate objects, so each Release drops its own last reference
    // and returns 0.
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(thing->Release(), 0u);
}

TEST(Com, creation_failures_leave_the_out_pointer_null_and_say_why) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    InstallPlainLibrary(dev, "Windows");
    dev.writeFile("Windows/NotElf.dll", "no shared object");
    ASSERT_EQ(RunDllRegisterServer(L"TestServer.dll"), S_OK);
    // A row with a server name points CLSID_Other at that file and creates that class. A row with
    // null uses the properly registered CLSID_TestThing, so only the interface or the context can
    // make it fail.
    struct Case {
        const char* what;
        const wchar_t* server; // registered for CLSID_Other, or null to use CLSID_TestThing as registered
        REFIID iid;
        DWORD context;
        HRESULT expected;
    } cases[] = {
        {"an interface the object lacks", nullptr, IID_IClassFactory, CLSCTX_INPROC_SERVER, E_NOINTERFACE},
        {"only out-of-process servers asked for", nullptr, IID_ITestThing, CLSCTX_LOCAL_SERVER,
         REGDB_E_CLASSNOTREG},
        {"a class its server does not serve", L"TestServer.dll", IID_ITestThing, CLSCTX_INPROC_SERVER,
         CLASS_E_CLASSNOTAVAILABLE},
        {"a server file that is missing", L"Gone.dll", IID_ITestThing, CLSCTX_INPROC_SERVER,
         HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {"a server file that is no library", L"\\Windows\\NotElf.dll", IID_ITestThing, CLSCTX_INPROC_SERVER,
         HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)},
        {"a library without DllGetClassObject", L"Plain.dll", IID_ITestThing, CLSCTX_INPROC_SERVER,
         CO_E_ERRORINDLL},
        {"an empty server name", L"", IID_ITestThing, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.server != nullptr)
            SetClassServer(OTHER_CLSID_TEXT, c.server);
        void* object = Garbage();
        EXPECT_EQ(CoCreateInstance(c.server != nullptr ? CLSID_Other : CLSID_TestThing, nullptr, c.context,
                                   c.iid, &object),
                  c.expected);
        EXPECT_EQ(object, nullptr);
    }
    // Error 126 is ERROR_MOD_NOT_FOUND from the Gone.dll row. The logged id is formatted from
    // CLSID_Other, so OTHER_CLSID_TEXT has to spell the same value.
    EXPECT_TRUE(qmr::debuglog::Contains(
        L"CoGetClassObject: server Gone.dll of " OTHER_CLSID_TEXT L" cannot be loaded, error 126"));
    // This class can be created, so the null out pointer is the only reason for the refusal.
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing, nullptr),
              E_POINTER);
}

TEST(Com, a_server_registered_by_full_path_and_freed_by_its_caller_stays_loaded_for_its_objects) {
    TempDevice dev;
    // The file has another name and folder than in the other tests, so the full path in the
    // registry is what leads to it.
    InstallTestServer(dev, "QMRFlash/Servers", "Thing.dll");
    SetClassServer(TESTTHING_CLSID_TEXT, L"\\QMRFlash\\Servers\\Thing.dll");
    HMODULE mine = LoadLibraryW(L"\\QMRFlash\\Servers\\Thing.dll");
    ASSERT_NE(mine, nullptr);
    ITestThing* thing = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing,
                               reinterpret_cast<void**>(&thing)),
              S_OK);
    // Gives up the test's own reference; the library must now stay loaded for the sake of the
    // object.
    EXPECT_TRUE(FreeLibrary(mine));
    EXPECT_EQ(GetModuleHandleW(L"Thing.dll"), mine); // still held by the run time
    LONG sum = 0;
    // The code of Add lies in the library, so this call would jump into unmapped memory if the
    // library had gone.
    EXPECT_EQ(thing->Add(-1, 1, &sum), S_OK);
    EXPECT_EQ(sum, 0);
    thing->Release();
}

TEST(Com, a_program_id_leads_to_its_class_id_once_registered) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    // Starts as a real id, so GUID_NULL after the failure shows that the output was cleared.
    CLSID clsid = CLSID_Other;
    EXPECT_EQ(CLSIDFromProgID(TESTTHING_PROGID, &clsid), CO_E_CLASSSTRING);
    EXPECT_TRUE(IsEqualGUID(clsid, GUID_NULL));
    ASSERT_EQ(RunDllRegisterServer(L"TestServer.dll"), S_OK);
    for (LPCOLESTR progId : {TESTTHING_PROGID, L"qmr.testthing"}) {
        clsid = CLSID_Other;
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        EXPECT_TRUE(IsEqualGUID(clsid, CLSID_TestThing));
    }
    clsid = CLSID_Other;
    // CLSIDFromString takes a program id as well as the braced form.
    EXPECT_EQ(CLSIDFromString(TESTTHING_PROGID, &clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_TestThing));
    // This text is the path of the class's own registry key. It must not pass as a program id
    // merely because such a key can be opened.
    EXPECT_EQ(CLSIDFromProgID(L"CLSID\\" TESTTHING_CLSID_TEXT, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(L"", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
}

TEST(Com, class_id_text_is_the_braced_upper_case_form_and_bad_text_is_refused) {
    TempDevice dev;
    const GUID setting = {0xA289F8E4, 0xF568, 0x42C8, {0xB5, 0xEB, 0xB7, 0xD6, 0x66, 0x33, 0x32, 0xC6}};
    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(setting, &text), S_OK);
    EXPECT_STREQ(text, L"{A289F8E4-F568-42C8-B5EB-B7D6663332C6}");
    // StringFromCLSID allocates the text and the caller has to free it with the COM allocator.
    CoTaskMemFree(text);

    // 32 hex digits, 4 hyphens and 2 braces make 38 characters, and the terminator makes 39.
    WCHAR buffer[39];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // One place short, the call returns 0 and writes nothing, not even a shortened text.
    EXPECT_EQ(StringFromGUID2(setting, buffer, 38), 0);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(StringFromGUID2(setting, buffer, 39), 39);
    EXPECT_STREQ(buffer, L"{A289F8E4-F568-42C8-B5EB-B7D6663332C6}");

    GUID parsed = GUID_NULL;
    EXPECT_EQ(CLSIDFromString(L"{a289f8e4-f568-42c8-b5eb-b7d6663332c6}", &parsed), S_OK);
    EXPECT_TRUE(IsEqualGUID(parsed, setting));
    EXPECT_EQ(IIDFromString(L"{A289F8E4-F568-42C8-B5EB-B7D6663332C6}", &parsed), S_OK);
    EXPECT_TRUE(IsEqualGUID(parsed, setting));

    // The malformed ids include one with a digit missing, one without its closing brace, one with
    // a misplaced hyphen that keeps the length at 38 and one with a letter that is no hex digit.
    // The last text could be a program id but has no entry.
    for (LPCOLESTR bad :
         {L"{A289F8E4-F568-42C8-B5EB-B7D6663332C}", L"{A289F8E4-F568-42C8-B5EB-B7D6663332C6",
          L"{A289F8E4-F568-42C8-B5EB-B7D6663332C6}x", L"{A289F8E4F568-42C8-B5EB-B7D6663332C6-}",
          L"{G289F8E4-F568-42C8-B5EB-B7D6663332C6}", L"{A289F8E4-F568-42C8-B5EB-B7D6663332C 6}", L"{}",
          L"Not.Registered"}) {
        SCOPED_TRACE(qmr::Utf8FromWide(bad));
        parsed = setting;
        EXPECT_EQ(CLSIDFromString(bad, &parsed), CO_E_CLASSSTRING);
        EXPECT_TRUE(IsEqualGUID(parsed, GUID_NULL));
    }
    // IIDFromString reports the same text with a different error than CLSIDFromString.
    EXPECT_EQ(IIDFromString(L"Not.Registered", &parsed), E_INVALIDARG);
}

TEST(Com, initialising_is_counted_per_thread_and_keeps_its_threading_model) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    // The refused call adds nothing to the count, so only the two successful calls above need a
    // CoUninitialize, S_FALSE included.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    HRESULT other = E_FAIL;
    // A new thread has its own count and may choose the other model while this one is still
    // initialised. The join makes its result safe to read.
    std::thread([&other] {
        other = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(other, S_OK);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK); // fully uninitialised: a new model may be chosen
    CoUninitialize();
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
    EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
}

TEST(Com, threads_create_objects_of_one_server_at_the_same_time) {
    TempDevice dev;
    InstallTestServer(dev, "Windows");
    ASSERT_EQ(RunDllRegisterServer(L"TestServer.dll"), S_OK);
    // Atomic because all the threads add to it.
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&made] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (int i = 0; i < 20; ++i) {
                ITestThing* thing = nullptr;
                if (CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing,
                                     reinterpret_cast<void**>(&thing)) == S_OK) {
                    LONG sum = 0;
                    // The sum depends on i, so a result left over from another round does not
                    // count as a success.
                    if (thing->Add(i, 1, &sum) == S_OK && sum == i + 1)
                        ++made;
                    // Released before this thread uninitialises COM, so no object outlives the
                    // initialising it was created under.
                    thing->Release();
                }
            }
            CoUninitialize();
        });
    }
    for (auto& t : threads)
        t.join();
    // 8 threads with 20 objects each; a single failed creation or wrong sum lowers the total.
    EXPECT_EQ(made.load(), 160);
}
