// The storage-card file browser in the navigation page's list: listings, filters, paging controls, walking
// the folders and roots, the chosen file and the card poll.
#include "NaviPageTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>
#include <qmr/frame/ctrl/SliderState.h>

#include <gtest/gtest.h>

namespace {

using namespace navitest;

// A file event fills path and length and leaves data at 0; any other event keeps path empty and
// takes data and length as they came. The defaulted comparison covers all four fields, so a test
// can compare a whole list of events at once.
struct BrowseEvent {
    UINT event;
    std::wstring path;
    WPARAM data;
    LPARAM length;
    bool operator==(const BrowseEvent&) const = default;
};
std::vector<BrowseEvent> g_events;

// For a file event data carries a pointer to the path. The text is copied into the record and data
// is noted as 0, because an address could not be compared with a fixed expectation.
LRESULT RecordEvent(UINT event, WPARAM data, LPARAM length) {
    if (event == BROWSE_EVENT_FILE)
        g_events.push_back({event, reinterpret_cast<const wchar_t*>(data), 0, length});
    else
        g_events.push_back({event, L"", data, length});
    return 0;
}

std::vector<std::wstring> Strings(std::initializer_list<const wchar_t*> list) {
    return std::vector<std::wstring>(list.begin(), list.end());
}

class FileBrowserTest : public NaviPageTest {
protected:
    // The folders and their attributes are in place before the page opens. The event list is a
    // global that outlives each test, so it is emptied here. The browser must also be shown, as
    // the paging controls stay hidden while the list is.
    void SetUp() override {
        NaviPageTest::SetUp();
        m_device.writeFile("Storagecard/Maps/A.EXE", "program");
        m_device.writeFile("Storagecard/Maps/c.txt", "text");
        m_device.makeDir("Storagecard/Hidden");
        m_device.makeDir("Storagecard/Sys");
        m_device.makeDir("Storagecard/$HXP$");
        // The lower-case spelling here and the upper-case one on the card let the listing test
        // show that the volume decides, not the case of the name.
        m_device.makeDir("NANDFlash/$hxp$");
        m_device.makeDir("NANDFlash/Other");
        SetFileAttributesW(L"\\Storagecard\\Hidden", FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesW(L"\\Storagecard\\Sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        g_events.clear();
        OpenNavi();
        m_page->ShowFileBrowse(1);
    }
    CFileBrowser& Browser() { return m_page->m_FileBrowser; }
    // New filter and callback; the controls stay.
    void Filter(const wchar_t* filter, PFN_BROWSECALLBACK callback = RecordEvent) {
        Browser().Setup(nullptr, nullptr, nullptr, nullptr, filter, callback);
    }
    void Browse(const wchar_t* folder) { Browser().Browse(folder); }
    // Rows with their kinds as "name:kind".
    std::vector<std::wstring> Listing() {
        // Rows and kinds are read as parallel lists: kinds[i] belongs to rows[i]. The tests expect
        // 0 for the parent row, 1 for a folder and 2 for a file, so "[..]:0" is the way up.
        std::vector<std::wstring> rows = Rows();
        std::vector<int> kinds = Kinds();
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] += L":" + std::to_wstring(kinds[i]);
        return rows;
    }
};

// No filter is set here, so the page's own one applies: c.txt lies in Maps but is not expected. A
// folder that does not exist still gets its parent row, which leaves the user a way back.
TEST_F(FileBrowserTest, a_folder_lists_its_parent_then_its_folders_then_its_programs) {
    struct Case {
        const wchar_t* folder;
        std::vector<std::wstring> rows;
    };
    const Case cases[] = {
        // The card's top folder has no parent row; hidden and system together hide a folder, either alone
        // does not; "$HXP$" is hidden only in the flash volume's top folder.
        {L"\\Storagecard", Strings({L"$HXP$:1", L"Hidden:1", L"Maps:1", L"Navi:1"})},
        {L"\\STORAGECARD", Strings({L"$HXP$:1", L"Hidden:1", L"Maps:1", L"Navi:1"})},
        {L"\\Storagecard\\Maps", Strings({L"[..]:0", L"A.EXE:2", L"b.exe:2"})},
        {L"\\NANDFlash", Strings({L"[..]:0", L"Other:1"})},
        {L"\\Storagecard\\Gone", Strings({L"[..]:0"})},
    };
    for (const Case& c : cases) {
        Browse(c.folder);
        EXPECT_EQ(Listing(), c.rows) << c.folder;
    }
}

TEST_F(FileBrowserTest,
       the_filter_names_extensions_ending_in_bars_and_a_lone_star_or_empty_token_stands_alone) {
    // The extension has 26 characters. The 20-character filter below is its beginning, so a
    // compare that cut both at 19 characters would wrongly match the two.
    m_device.writeFile("Storagecard/Maps/route.averyveryverylongextension", "data");
    struct Case {
        const wchar_t* filter;
        std::vector<std::wstring> files;
    };
    const Case cases[] = {
        {L"exe|", Strings({L"A.EXE", L"b.exe"})},
        {L"*.*|", Strings({L"A.EXE", L"b.exe", L"c.txt", L"route.averyveryverylongextension"})},
        {L"exe", Strings({})},
        {L"TXT|exe|", Strings({L"A.EXE", L"b.exe", L"c.txt"})},
        {L"exe|txt", Strings({L"A.EXE", L"b.exe"})},
        {L"exe||", Strings({})},
        {L"exe|*.*|", Strings({L"A.EXE", L"b.exe", L"c.txt", L"route.averyveryverylongextension"})},
        // A token longer than the unit's 19 characters is kept whole.
        {L"averyveryverylongext|", Strings({})},
        {L"averyveryverylongextension|", Strings({L"route.averyveryverylongextension"})},
        // An empty filter keeps the tokens it had.
        {L"", Strings({L"route.averyveryverylongextension"})},
    };
    // The cases share one browser and their order matters: the last one passes an empty filter and
    // expects the file that the case before it selected.
    for (const Case& c : cases) {
        Filter(c.filter);
        Browse(L"\\Storagecard\\Maps");
        std::vector<std::wstring> rows = Rows();
        // The parent row is split off below with front() and begin() + 1, which need at least one
        // row.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), L"[..]");
        EXPECT_EQ(std::vector<std::wstring>(rows.begin() + 1, rows.end()), c.files) << c.filter;
    }
}

TEST_F(FileBrowserTest, more_than_six_rows_in_a_shown_list_show_the_page_buttons_and_scroll_bar) {
    for (int i = 0; i < 5; ++i)
        m_device.writeFile("Storagecard/Five/p" + std::to_string(i) + ".exe", "program");
    for (int i = 0; i < 6; ++i)
        m_device.writeFile("Storagecard/Six/p" + std::to_string(i) + ".exe", "program");
    // The states are read anew at each call, in the order page up, page down, scroll bar.
    auto paging = [this] {
        return std::vector<bool>{State(1621).visible, State(1622).visible, State(1623).visible};
    };
    Browse(L"\\Storagecard\\Six"); // the parent row and six programs
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_EQ(paging(), (std::vector<bool>{true, true, true}));
    // A page down moves the list by the six rows it shows; the scroll bar follows.
    m_page->DefWindowProcW(WM_COMMAND, 1622, 0);
    EXPECT_EQ(State(1618).Of<stListState>().top, 1);
    EXPECT_EQ(State(1623).Of<stSliderState>().value, 1);
    m_page->DefWindowProcW(WM_COMMAND, 1621, 0);
    EXPECT_EQ(State(1618).Of<stListState>().top, 0);

    // The parent row and five programs make exactly six rows, which still fit. Coming from the
    // longer folder, this also checks that the controls are taken away again.
    Browse(L"\\Storagecard\\Five");
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_EQ(paging(), (std::vector<bool>{false, false, false}));

    // Seven rows in a hidden list leave them hidden.
    m_page->ShowFileBrowse(0);
    Browse(L"\\Storagecard\\Six");
    EXPECT_EQ(paging(), (std::vector<bool>{false, false, false}));
}

// The profile entries name the possible roots. The MMC folder differs from the card's path only in
// case, one entry names a folder that does not exist and one has no folder at all.
TEST_F(FileBrowserTest, the_parent_row_goes_up_a_folder_or_from_a_top_folder_to_the_storage_roots) {
    m_device.makeDir("Storage Card/Maps");
    m_device.makeDir("StorageCard0");
    SetProfileFolder(L"MMC", L"StorageCard");
    SetProfileFolder(L"USBHD", L"Storage Card");
    SetProfileFolder(L"NANDFLASH", L"NANDFlash");
    SetProfileFolder(L"Missing", L"NoSuchFolder");
    SetProfileFolder(L"NoFolder", nullptr);

    Browse(L"\\Storagecard\\Maps");
    TapRow(0);
    EXPECT_EQ(Browser().CurrentFolder(), L"\\Storagecard");
    EXPECT_EQ(Rows().front(), L"$HXP$");

    // The flash volume's top folder has a parent row, unlike the card's, and it leads to
    // "\Device", the name under which the browser lists the storage roots.
    Browse(L"\\NANDFlash");
    TapRow(0);
    EXPECT_EQ(Browser().CurrentFolder(), L"\\Device");
    // The SD card is the MMC card as well, so it is listed once; flash volumes and missing folders are not
    // roots, and with the program filter no numbered instance is.
    EXPECT_EQ(Listing(), Strings({L"StorageCard:1", L"Storage Card:1"}));

    // Row 1 is the second root. Its top folder again has a parent row, so only the card itself
    // goes without one.
    TapRow(1);
    EXPECT_EQ(Browser().CurrentFolder(), L"\\Storage Card");
    EXPECT_EQ(Listing(), Strings({L"[..]:0", L"Maps:1"}));

    // The roots depend on the filter too: with all files allowed the numbered folder
    // "StorageCard0" appears. Only its presence is checked, not its place.
    Filter(L"*.*|");
    Browse(L"\\Device");
    const std::vector<std::wstring> roots = Rows();
    EXPECT_NE(std::find(roots.begin(), roots.end(), L"StorageCard0"), roots.end());
}

TEST_F(FileBrowserTest, choosing_a_file_calls_back_with_its_full_path_and_length) {
    Filter(L"exe|");
    Browse(L"\\Storagecard\\Maps");
    // Row 0 is the parent and row 1 is A.EXE, so row 2 is b.exe. The expected length is 12 for
    // "\Storagecard", 5 for "\Maps" and 6 for "\b.exe", 23 in all.
    TapRow(2);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0], (BrowseEvent{BROWSE_EVENT_FILE, L"\\Storagecard\\Maps\\b.exe", 0, 23}));
    // A touch beside the rows chooses nothing.
    TapRow(5);
    EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(FileBrowserTest, the_card_poll_reports_the_card_going_and_coming_and_relists_its_top_folder) {
    Filter(L"exe|");
    Browse(L"\\Storagecard\\Maps");
    // Three seconds give the poll time to run with the card in place; it must speak up only on a
    // change.
    qmr::RunFor(3000);
    EXPECT_TRUE(g_events.empty()) << "no change, no report";

    TakeCardOut();
    qmr::RunFor(1000);
    // Comparing the whole list proves that one removal gives one report, with data 0 for a card
    // that has gone. The browser has also left Maps for the card's top folder.
    EXPECT_EQ(g_events, (std::vector<BrowseEvent>{{BROWSE_EVENT_CARD, L"", 0, 0}}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Browser().CurrentFolder(), L"\\Storagecard");

    PutCardIn();
    qmr::RunFor(1000);
    // Data is 1 for a card that has come back. The rows are those of the top folder, although Maps
    // was open before the removal.
    EXPECT_EQ(g_events.back(), (BrowseEvent{BROWSE_EVENT_CARD, L"", 1, 0}));
    EXPECT_EQ(Rows(), Strings({L"$HXP$", L"Hidden", L"Maps", L"Navi"}));
}

TEST_F(FileBrowserTest, without_a_callback_a_card_that_goes_still_empties_the_list_and_a_file_is_dropped) {
    Filter(L"exe|", nullptr);
    Browse(L"\\Storagecard\\Maps");
    // With a null callback the choice has nobody to go to. The tap must simply end there, and the
    // card poll must go on working without a callback as well.
    TapRow(2);
    EXPECT_TRUE(g_events.empty());
    TakeCardOut();
    qmr::RunFor(1000);
    EXPECT_TRUE(Rows().empty());
    PutCardIn();
    qmr::RunFor(1000);
    // The four rows are the card's top folder again: $HXP$, Hidden, Maps and Navi.
    EXPECT_EQ(Rows().size(), 4u);
}

// This runs without the page fixture, so the browser has no controls and the device no card
// folder. A new browser counts the card as present, which is why its first poll already reports a
// removal.
TEST(FileBrowserAlone,
     the_first_poll_without_a_card_reports_that_it_went_and_a_browser_without_a_list_is_safe) {
    qmr::testing::TempDevice device;
    qmr::clock::UseVirtual();
    g_events.clear();
    {
        // The inner scope ends the browser's life before the last checks. Its destructor must
        // clear the global pointer and stop the poll, or the two seconds after it would run into a
        // destroyed object.
        CFileBrowser browser;
        EXPECT_EQ(g_pFileBrowser, &browser);
        browser.Setup(nullptr, nullptr, nullptr, nullptr, L"exe|", RecordEvent);
        browser.Browse(L"\\Storagecard");
        browser.OnItemChosen();
        qmr::RunFor(1000);
        EXPECT_EQ(g_events, (std::vector<BrowseEvent>{{BROWSE_EVENT_CARD, L"", 0, 0}}));
    }
    EXPECT_EQ(g_pFileBrowser, nullptr);
    qmr::RunFor(2000);
    EXPECT_EQ(g_events.size(), 1u);
}

} // namespace
