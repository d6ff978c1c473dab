// The wallpaper page's card search against the page's lifetime: a page closed mid-search waits for it.
#include "CQMRBkgroundSetPage.h"
#include "SettingTestSupport.h"

#include "qmr/testing/PictureBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace settingtest;

// The number in the search's last line, "ProcSreachPic end: N pictures under ...", or -1 without one.
int PicturesFound() {
    for (const std::wstring& line : qmr::debuglog::Entries())
        if (line.rfind(L"ProcSreachPic end: ", 0) == 0)
            return std::stoi(line.substr(19));
    return -1;
}

TEST(BkgroundSetPageSearch, a_page_closed_mid_search_stops_the_search_and_waits_for_it) {
    SettingDevice device;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory", 0, nullptr,
                              0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const WCHAR folder[] = L"Storagecard";
    RegSetValueExW(key, L"Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder);
    RegCloseKey(key);
    // Only the headers are read, so a header is a picture the search lists.
    const std::string header = qmr::testing::BmpBytes(800, 480, 0x336699).substr(0, 54);
    constexpr int kPictures = 400;
    for (int i = 0; i < kPictures; ++i)
        device.writeFile("Storagecard/F" + std::to_string(i) + "/Pic.bmp", header);

    HWND wnd = MakePageWindow();
    CQMRSettingBase::m_shPageWnd = wnd;
    auto* page = new CQMRBkgroundSetPage;
    page->InitPage();
    delete page; // at once: the search has just begun

    const int found = PicturesFound();
    EXPECT_GE(found, 0) << "the search had not ended when the page went";
    EXPECT_LT(found, kPictures);
    qmr::PumpMessages(); // what the search posted reaches no page
    DestroyWindow(wnd);
    CQMRSettingBase::m_shPageWnd = nullptr;
}

} // namespace
