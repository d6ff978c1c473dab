// Change notifications: what signals them, how they re-arm, and their errors.
#include "../src/HandleTable.h"
#include "FilesTestSupport.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using qmr::testing::TempDevice;
using namespace std::chrono_literals;

namespace {

// Waits as WaitForSingleObject would, for at most `limit`; a satisfied wait is recorded on the object.
bool Signalled(HANDLE h, std::chrono::milliseconds limit = 0ms) {
    // The lookup hands back a shared reference, so the object stays alive during the wait even if
    // its handle is closed meanwhile.
    auto object = qmr::HandleTable::Lookup(h);
    if (!object || !object->IsWaitable())
        return false;
    // The signalled state is read and the satisfied wait is recorded under the same lock.
    // Releasing it in between would let the state change before OnWaitSatisfied runs.
    std::unique_lock lock(qmr::KernelWaitMutex());
    // The predicate is tested before any sleep, so the default limit of 0 ms simply polls the
    // present state. With a longer limit the call returns as soon as the predicate holds.
    bool ok = qmr::KernelWaitCondition().wait_for(lock, limit, [&] { return object->IsSignaled(); });
    if (ok)
        object->OnWaitSatisfied();
    return ok;
}

// Creates an empty file, which counts as a file name change. CREATE_NEW fails on an existing name,
// so a path can be touched once per device. A failed ASSERT here leaves only this helper; the
// calling test goes on.
void Touch(const wchar_t* path) {
    HANDLE h = filestest::Open(path, GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

} // namespace

// Walks one notification through its whole cycle: quiet after opening, signalled by a create,
// still signalled on a second wait, quiet after FindNextChangeNotification, and signalled again by
// a delete.
TEST(FilesChangeNotification, a_change_signals_until_find_next_and_the_next_change_signals_again) {
    TempDevice dev;
    dev.makeDir("Storagecard");
    HANDLE n =
        FindFirstChangeNotificationW(L"\\", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(n, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Signalled(n));
    Touch(L"\\Storagecard\\a.txt");
    EXPECT_TRUE(Signalled(n));
    EXPECT_TRUE(Signalled(n)); // stays signalled until re-armed
    EXPECT_TRUE(FindNextChangeNotification(n));
    // The 100 ms pause gives a late host event for the same create time to arrive. It must not
    // signal the re-armed notification a second time.
    EXPECT_FALSE(Signalled(n, 100ms));
    ASSERT_TRUE(DeleteFileW(L"\\Storagecard\\a.txt"));
    EXPECT_TRUE(Signalled(n));
    EXPECT_TRUE(FindCloseChangeNotification(n));
}

// Between the wait and the re-arm a caller is usually busy rescanning, and a change in that gap
// must count. Folder Two is made in the gap, so re-arming has to leave the notification signalled.
TEST(FilesChangeNotification, a_change_between_the_wait_and_find_next_is_not_lost) {
    TempDevice dev;
    HANDLE n = FindFirstChangeNotificationW(L"\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(n, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CreateDirectoryW(L"\\One", nullptr));
    ASSERT_TRUE(Signalled(n));
    ASSERT_TRUE(CreateDirectoryW(L"\\Two", nullptr)); // before the caller re-arms
    EXPECT_TRUE(FindNextChangeNotification(n));
    EXPECT_TRUE(Signalled(n));
    EXPECT_TRUE(CloseHandle(n)); // CloseHandle closes a notification too
}

// A row signals only if the kind of change is in the filter and the place is covered. For example,
// Card\a.txt made while watching the root without the subtree flag is one level too deep, while
// a.txt in the root counts.
TEST(FilesChangeNotification, the_filter_and_the_subtree_flag_decide_which_changes_count) {
    struct Case {
        const char* what;
        const wchar_t* folder;
        BOOL subtree;
        DWORD filter;
        // The change is stored as a callable because it must run after the watch has been opened,
        // not while the table is being built.
        std::function<void()> change;
        bool signals;
    } cases[] = {
        {"file in a sub-folder, no subtree", L"\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME,
         [] { Touch(L"\\Card\\a.txt"); }, false},
        {"file in the folder itself", L"\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, [] { Touch(L"\\a.txt"); },
         true},
        {"file, watching folder names", L"\\", TRUE, FILE_NOTIFY_CHANGE_DIR_NAME,
         [] { Touch(L"\\Card\\a.txt"); }, false},
        {"folder, watching folder names", L"\\", TRUE, FILE_NOTIFY_CHANGE_DIR_NAME,
         [] { CreateDirectoryW(L"\\Card\\Maps", nullptr); }, true},
        {"attributes", L"\\Card", TRUE, FILE_NOTIFY_CHANGE_ATTRIBUTES,
         [] { SetFileAttributesW(L"\\Card\\old.txt", FILE_ATTRIBUTE_HIDDEN); }, true},
        {"a change outside the folder", L"\\Card", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME,
         [] { DeleteFileW(L"\\Other\\b.txt"); }, false},
        {"a write", L"\\", TRUE, FILE_NOTIFY_CHANGE_LAST_WRITE,
         [] {
             // The file exists before the watch starts and is opened with OPEN_EXISTING, so what
             // is tested is the write and not a create.
             HANDLE h = filestest::Open(L"\\Card\\old.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
             filestest::WriteAll(h, "more");
             CloseHandle(h);
         },
         true},
        {"a rename", L"\\Card", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME,
         [] { MoveFileW(L"\\Card\\old.txt", L"\\Card\\new.txt"); }, true},
    };
    // Rows create, rename and delete entries, so each gets its own device. The starting files are
    // written before the watch opens and are therefore not among the changes under test.
    for (const auto& c : cases) {
        TempDevice dev;
        dev.writeFile("Card/old.txt", "x");
        dev.writeFile("Other/b.txt", "x");
        HANDLE n = FindFirstChangeNotificationW(c.folder, c.subtree, c.filter);
        ASSERT_NE(n, INVALID_HANDLE_VALUE) << c.what;
        c.change();
        // Changes through the file calls count at once; host events may follow, so a miss is checked after a
        // pause.
        EXPECT_EQ(Signalled(n, c.signals ? 0ms : 100ms), c.signals) << c.what;
        FindCloseChangeNotification(n);
    }
}

// These changes go straight to the host file system, so no file call can report them and the
// signal has to come from watching the host. That takes time, hence the waits of up to five
// seconds, which end as soon as the signal arrives.
TEST(FilesChangeNotification, changes_made_outside_the_file_calls_signal_too) {
    TempDevice dev;
    HANDLE n =
        FindFirstChangeNotificationW(L"\\", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(n, INVALID_HANDLE_VALUE);
    std::filesystem::create_directory(dev.fs() / "Storagecard"); // a card arrives
    EXPECT_TRUE(Signalled(n, 5000ms));
    ASSERT_TRUE(FindNextChangeNotification(n));
    // The folder did not exist when the watch began, so the subtree watch must have been extended
    // to it for this file to be noticed.
    dev.writeFile("Storagecard/new.bmp", "x"); // inside a folder made after the watch began
    EXPECT_TRUE(Signalled(n, 5000ms));
    ASSERT_TRUE(FindNextChangeNotification(n));
    std::filesystem::remove_all(dev.fs() / "Storagecard"); // and goes
    EXPECT_TRUE(Signalled(n, 5000ms));
    FindCloseChangeNotification(n);
}

// Opening is refused for a missing folder, a file in place of a folder, a path above the root, a
// filter with no bits and a filter with an unsupported bit.
TEST(FilesChangeNotification, bad_folders_filters_and_handles_are_refused) {
    TempDevice dev;
    dev.writeFile("file.txt", "x");
    struct Case {
        const wchar_t* folder;
        DWORD filter;
        DWORD error;
    } cases[] = {
        {L"\\missing", FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_FILE_NOT_FOUND},
        {L"\\file.txt", FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_DIRECTORY},
        {L"\\..\\", FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_ACCESS_DENIED},
        {L"\\", 0, ERROR_INVALID_PARAMETER},
        {L"\\", 0x80000000u, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(FindFirstChangeNotificationW(c.folder, TRUE, c.filter), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // This handle is valid but of another kind, so the notification calls must check the type of
    // object and not just whether the handle is open.
    HANDLE file = filestest::Open(L"\\file.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindNextChangeNotification(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FindCloseChangeNotification(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The close succeeds here, which shows that the refused FindCloseChangeNotification left the
    // file handle open.
    EXPECT_TRUE(CloseHandle(file));
}
