// The navigation page's card watch and its view of the media index in list 1618.
#include "NaviPageTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>

#include <qmr/debuglog.h>

#include <chrono>
#include <thread>

namespace {

using namespace navitest;

class NaviCardWatchTest : public NaviPageTest {
protected:
    void SetUp() override {
        m_device.writeFile("Storagecard/a.exe", "program");
        m_device.writeFile("Storagecard/Maps/ROUTE.EXE", "program");
        m_device.writeFile("Storagecard/Maps/navi.exe.bak", "backup");
        NaviPageTest::SetUp();
    }
    void TearDown() override {
        StopWatch();
        NaviPageTest::TearDown();
    }

    CQMRNaviSetPage* OpenIndexed() {
        OpenNavi();
        m_page->m_MediaList.SetExtFilter(L"|exe|bak|", CMediaFileList::MEDIA_TYPE0);
        return m_page;
    }
    // The watch as a build that wires it starts it: the page as the parameter, the flag set, its handle kept.
    void StartWatch() {
        m_page->m_bMonitorRun = 1;
        m_page->m_hMonitorThread =
            CreateThread(nullptr, 0, CQMRNaviSetPage::MonitorDirProc, m_page, 0, nullptr);
        ASSERT_NE(m_page->m_hMonitorThread, nullptr);
    }
    void StopWatch() {
        if (m_page != nullptr && m_page->m_hMonitorThread != nullptr) {
            m_page->m_bMonitorRun = 0;
            SetEvent(m_page->m_hMonitorStop);
            WaitForSingleObject(m_page->m_hMonitorThread, INFINITE);
            CloseHandle(m_page->m_hMonitorThread);
            m_page->m_hMonitorThread = nullptr;
        }
    }
    // Hands what was posted to the page window to the page, as the host does (WindowProc from WM_USER on).
    // One look at the whole queue: a notice the watch posts meanwhile waits for the next call and never
    // reaches the window's default procedure.
    void Deliver() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == m_wnd && msg.message >= WM_USER)
                m_page->WindowProc(msg.message, msg.wParam, msg.lParam);
            else
                DispatchMessageW(&msg);
            // Stop after what the watch posted, so that a test sees the page just after it.
            if (msg.hwnd == m_wnd && msg.message == WM_NAVI_CARDWATCH) {
                ++m_watchNotices;
                return;
            }
        }
    }
    // Delivers until the condition holds; the watch and the search are real threads, so this waits.
    template <class Condition> bool DeliverUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            Deliver();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    bool SearchDelivered() {
        return DeliverUntil([&] { return !m_page->m_MediaList.IsSearching() && m_page->m_bScanning == 0; });
    }
    // The index of the card's top folder on show in the browser view.
    void ShowCardTop() {
        Tap(1610);
        m_page->m_strCurFolder = L"\\Storagecard";
        ASSERT_TRUE(m_page->m_MediaList.StartSearch(m_wnd, L"\\Storagecard", CMediaFileList::MEDIA_TYPE0));
        m_page->m_bScanning = 1;
        ASSERT_TRUE(SearchDelivered());
    }
    int m_watchNotices = 0; // WM_NAVI_CARDWATCH messages delivered

    std::vector<std::wstring> Cells(int row) {
        const auto& rows = State(1618).Of<stListState>().rows;
        return row < static_cast<int>(rows.size()) ? rows[row].cells : std::vector<std::wstring>{};
    }
};

TEST_F(NaviCardWatchTest, the_index_view_lists_a_folder_with_numbered_files_after_its_way_up_the_top_too) {
    OpenIndexed();
    ShowCardTop();
    EXPECT_TRUE(BrowserShown());
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"\\Storagecard\\..", L"\\Storagecard\\Maps",
                                                 L"\\Storagecard\\Navi", L"1:\\Storagecard\\a.exe"}));
    EXPECT_EQ(Kinds(), (std::vector<int>{NAVIROW_PARENT, NAVIROW_FOLDER, NAVIROW_FOLDER, NAVIROW_FILE}));
    EXPECT_EQ(Cells(3),
              (std::vector<std::wstring>{L"1:\\Storagecard\\a.exe", L"\\Storagecard\\a.exe", L"0"}));
    EXPECT_EQ(Cells(1), (std::vector<std::wstring>{L"\\Storagecard\\Maps", L"\\Storagecard\\Maps", L"-2"}));

    // Up from the card's top folder: no folder is left to show, so the rows stay as they are.
    TapRow(0);
    EXPECT_TRUE(m_page->m_strCurFolder.IsEmpty());
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_TRUE(BrowserShown());
}

TEST_F(NaviCardWatchTest, touching_index_rows_walks_folders_and_makes_a_chosen_program_the_navigation_one) {
    OpenIndexed();
    ShowCardTop();
    TapRow(1); // Maps
    EXPECT_EQ(m_page->m_strCurFolder, L"\\Storagecard\\Maps");
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"\\Storagecard\\Maps\\..", L"2:\\Storagecard\\Maps\\b.exe",
                                                 L"3:\\Storagecard\\Maps\\navi.exe.bak",
                                                 L"4:\\Storagecard\\Maps\\ROUTE.EXE"}));
    EXPECT_EQ(Kinds(), (std::vector<int>{NAVIROW_PARENT, NAVIROW_FILE, NAVIROW_FILE, NAVIROW_FILE}));

    TapRow(2); // navi.exe.bak is no program
    EXPECT_TRUE(m_processor.stored.empty());
    EXPECT_TRUE(BrowserShown());

    TapRow(0); // up again
    EXPECT_EQ(m_page->m_strCurFolder, L"\\Storagecard");
    EXPECT_EQ(Rows().size(), 4u);

    TapRow(1);
    TapRow(3); // ROUTE.EXE, in capitals
    EXPECT_EQ(m_processor.stored, std::vector<std::wstring>{L"\\Storagecard\\Maps\\ROUTE.EXE"});
    EXPECT_TRUE(VersionViewShown());
    EXPECT_FALSE(State(1619).visible);
    EXPECT_EQ(State(1609).text, L"\\Storagecard\\Maps\\ROUTE.EXE");
}

TEST_F(NaviCardWatchTest, the_browser_keeps_its_own_rows_and_touches_beside_the_index_view) {
    OpenIndexed();
    ShowCardTop();
    Tap(1620);
    Tap(1610); // the browser lists the card again in its own rows
    ASSERT_EQ(Rows(), (std::vector<std::wstring>{L"Maps", L"Navi", L"a.exe"}));
    TapRow(0);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"[..]", L"b.exe", L"ROUTE.EXE"}))
        << "the browser went into Maps";
    EXPECT_EQ(m_page->m_strCurFolder, L"\\Storagecard") << "the index view did not act";
}

TEST_F(NaviCardWatchTest, a_folder_the_index_does_not_know_closes_the_view_and_an_empty_folder_does_nothing) {
    OpenIndexed();
    ShowCardTop();
    m_page->m_strCurFolder = L"\\Storagecard\\Nowhere";
    m_page->UpdateList();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(VersionViewShown());
    EXPECT_FALSE(State(1619).visible);

    Tap(1610);
    m_page->m_strCurFolder = L"";
    EXPECT_EQ(m_page->UpdateList(), 0);
    EXPECT_TRUE(BrowserShown()) << "an empty current folder changes nothing";
}

TEST_F(NaviCardWatchTest, a_long_path_keeps_every_character_in_its_row) {
    std::string folder = "Storagecard";
    for (int i = 0; i < 30; ++i)
        folder += "/Folder" + std::to_string(i);
    m_device.writeFile(folder + "/deep.exe", "program");
    OpenIndexed();
    ShowCardTop();
    const CString deep = m_page->m_MediaList.GetFilePath(1, CMediaFileList::MEDIA_TYPE0); // before Maps
    ASSERT_GT(deep.GetLength(), 260);
    ASSERT_TRUE(m_page->UpdateFile(deep.Left(deep.ReverseFind(L'\\')), CMediaFileList::MEDIA_TYPE0));
    EXPECT_EQ(Cells(1).at(1), std::wstring(deep.GetString()));
    EXPECT_EQ(Cells(1).at(0), L"2:" + std::wstring(deep.GetString()));

    wchar_t small[8];
    m_page->ExtractFileName(deep, small, 8);
    EXPECT_EQ(std::wstring(small), std::wstring(deep.Left(7).GetString())) << "a short buffer is cut, ended";
}

TEST_F(NaviCardWatchTest, the_watch_indexes_the_card_and_again_when_it_goes_and_comes_back) {
    OpenIndexed();
    m_page->m_strCurFolder = L"\\Storagecard\\Maps";
    qmr::debuglog::Clear();
    StartWatch();
    ASSERT_TRUE(DeliverUntil([&] { return m_watchNotices >= 1; })) << "the watch asked for a search";
    EXPECT_EQ(m_page->m_bScanning, 1) << "busy while the accepted search runs";
    ASSERT_TRUE(SearchDelivered());
    EXPECT_EQ(m_page->m_MediaList.GetFileCount(CMediaFileList::MEDIA_TYPE0), 5);
    HWND owner = nullptr;
    CString root;
    EXPECT_EQ(m_page->m_MediaList.GetSearchInfo(&owner, &root), CMediaFileList::MEDIA_ALL);
    EXPECT_EQ(owner, m_wnd);
    EXPECT_EQ(root, L"\\Storagecard");
    EXPECT_EQ(Rows().size(), 4u) << "the folder on show was filled when the index was ready";

    TakeCardOut();
    ASSERT_TRUE(DeliverUntil([&] { return qmr::debuglog::Contains(L"SD Card Is Remove!!!!!!!!!!!\n"); }));
    ASSERT_TRUE(DeliverUntil([&] { return m_page->m_strCurFolder.IsEmpty(); })) << "back to the (empty) root";
    ASSERT_TRUE(SearchDelivered());
    EXPECT_EQ(m_page->m_MediaList.GetFileCount(CMediaFileList::MEDIA_TYPE0), 0);

    PutCardIn();
    ASSERT_TRUE(DeliverUntil([&] { return qmr::debuglog::Contains(L"SD Card Is In!!!!!!!!!!!\n"); }));
    ASSERT_TRUE(DeliverUntil([&] {
        return !m_page->m_MediaList.IsSearching() && m_page->m_bScanning == 0 &&
               m_page->m_MediaList.GetFileCount(CMediaFileList::MEDIA_TYPE0) == 5;
    }));
    EXPECT_EQ(qmr::debuglog::Count(L"SD Card Is In"), 1u);
    EXPECT_EQ(qmr::debuglog::Count(L"SD Card Is Remove"), 1u);
}

TEST_F(NaviCardWatchTest, a_refused_search_leaves_the_busy_flag_clear) {
    SetProfileFolder(L"SDMemory", L""); // no card folder: the index refuses the search
    OpenIndexed();
    StartWatch();
    ASSERT_TRUE(DeliverUntil([&] { return m_watchNotices == 1; }));
    EXPECT_EQ(m_page->m_MediaList.GetSearchInfo(nullptr, nullptr), 5) << "no search was accepted";
    EXPECT_EQ(m_page->m_bScanning, 0);
    EXPECT_FALSE(m_page->m_MediaList.IsSearching());
}

TEST_F(NaviCardWatchTest, leaving_the_page_while_the_watch_waits_ends_it_at_once_and_cleanly) {
    OpenIndexed();
    m_page->m_dwWatchWaitMs = 60000; // only the stop event can end the wait in time
    StartWatch();
    ASSERT_TRUE(DeliverUntil([&] { return m_watchNotices >= 1; }));
    ASSERT_TRUE(SearchDelivered());
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the watch is in its wait
    HANDLE thread = m_page->m_hMonitorThread;
    SetReportRegistration(m_comm, m_page, false);
    const auto start = std::chrono::steady_clock::now();
    delete m_page;
    m_page = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "the stop event ends the wait; no time-out is waited out";
    DWORD code = 0;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetExitCodeThread(thread, &code)) << "the page joined its watch and closed its handle";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(qmr::debuglog::Contains(L"TerminateThread"));
    EXPECT_EQ(CQMRNaviSetPage::m_sbSdRemove, 0) << "the card was in when the watch last looked";
}

} // namespace
