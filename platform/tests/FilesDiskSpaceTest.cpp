// GetDiskFreeSpaceExW: the host volume's figures, or the free space a test sets.
#include "FilesTestSupport.h"
#include "qmr/files.h"

#include <gtest/gtest.h>

using qmr::testing::TempDevice;

// Only the capacity is compared exactly with the host, since free space can change between the two
// queries. The other figures are checked by order: available is at most free, and free at most
// total.
TEST(FilesDiskSpace, reports_the_host_volume_of_an_existing_folder) {
    TempDevice dev;
    dev.makeDir("QMRFlash");
    ULARGE_INTEGER avail, total, free;
    // Starting from a marker value keeps an output that was never written from matching the host's
    // capacity.
    avail.QuadPart = total.QuadPart = free.QuadPart = 0xdeadbeefdeadbeefull;
    SetLastError(0xdeadbeef);
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"\\QMRFlash", &avail, &total, &free));
    auto host = std::filesystem::space(dev.fs());
    EXPECT_EQ(total.QuadPart, host.capacity);
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(avail.QuadPart, free.QuadPart);
    EXPECT_LE(free.QuadPart, total.QuadPart);
    EXPECT_TRUE(
        GetDiskFreeSpaceExW(nullptr, &avail, nullptr, nullptr)); // the root's volume; outputs optional

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetDiskFreeSpaceExW(L"\\NoSuch", &avail, &total, &free));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetDiskFreeSpaceExW(L"\\..", &avail, &total, &free));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FilesDiskSpace, a_set_free_space_holds_for_the_current_device_only) {
    ULARGE_INTEGER avail, total, free;
    {
        TempDevice dev;
        dev.makeDir("QMRFlash");
        // The set figure replaces both available and free space, and the reported total may not be
        // smaller than it.
        qmr::SetFreeSpaceOverride(500000);
        ASSERT_TRUE(GetDiskFreeSpaceExW(L"\\QMRFlash", &avail, &total, &free));
        EXPECT_EQ(avail.QuadPart, 500000u);
        EXPECT_EQ(free.QuadPart, 500000u);
        EXPECT_GE(total.QuadPart, 500000u);
        qmr::ClearFreeSpaceOverride();
        ASSERT_TRUE(GetDiskFreeSpaceExW(L"\\QMRFlash", &avail, &total, &free));
        EXPECT_EQ(total.QuadPart, std::filesystem::space(dev.fs()).capacity);
        // The figure 7 is left set when this device goes out of scope. The next device must report
        // the host's figures again without anyone calling ClearFreeSpaceOverride.
        qmr::SetFreeSpaceOverride(7);
    }
    TempDevice next; // a new device forgets the figure
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"\\", &avail, &total, &free));
    EXPECT_EQ(total.QuadPart, std::filesystem::space(next.fs()).capacity);
    EXPECT_NE(avail.QuadPart, 7u);
}
