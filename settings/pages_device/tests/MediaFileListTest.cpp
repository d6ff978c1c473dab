// The media file index: the search thread's lists, its notices, the lookups and the cache file.
#include "CMediaFileList.h"

#include "qmr/testing/TempDevice.h"
#include "qmr/threads.h"
#include "qmr/window.h"

#include <gtest/gtest.h>
#include <qmr/files.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Type = CMediaFileList::MediaType;
const Type kMusic = CMediaFileList::MEDIA_TYPE0;
const Type kVideo = CMediaFileList::MEDIA_TYPE1;
const Type kPicture = CMediaFileList::MEDIA_TYPE2;
// A search takes this as "each type". Calls that need one particular list, such as GetNextFile and
// SaveList, refuse it.
const Type kAll = CMediaFileList::MEDIA_ALL;

// A window that notes the notices it gets and, for an end notice, what a lookup answers at once.
struct NoticeLog {
    std::vector<WPARAM> notices;
    std::vector<BOOL> lookupAtNotice;
    // Left null when a test only wants the notices; the window then makes no lookup.
    CMediaFileList* list = nullptr;
};

// The log is null for messages that arrive while the window is being created, since the pointer is
// stored only afterwards. The lookup is made inside the handler on purpose: the index must already
// answer when the end notice arrives, not some time later.
LRESULT CALLBACK NoticeProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* log = reinterpret_cast<NoticeLog*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (msg == WM_MEDIALIST_NOTIFY && log != nullptr) {
        log->notices.push_back(wParam);
        if (wParam == MEDIALIST_SEARCH_ENDED && log->list != nullptr) {
            std::list<stMediaFileItem> items;
            log->lookupAtNotice.push_back(log->list->GetFolderItems(L"\\Storagecard", items, kMusic));
        }
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

// The class is registered once per process, while each test makes its own window. The window keeps
// only a pointer to the log, so the log must live until the window is destroyed.
HWND MakeNoticeWindow(NoticeLog* log) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = NoticeProc;
        cls.lpszClassName = L"QmrMediaListTest";
        RegisterClassW(&cls);
        registered = true;
    }
    HWND wnd =
        CreateWindowExW(0, L"QmrMediaListTest", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(log));
    return wnd;
}

// Pumps until the log holds `count` notices; the search is real work on a thread, so this waits.
bool WaitForNotices(const NoticeLog& log, size_t count) {
    // The limit is wall time and serves only to end a hung test. A good run leaves the loop as
    // soon as the count is reached.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (log.notices.size() < count && std::chrono::steady_clock::now() < deadline) {
        qmr::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more round collects notices that are already queued, so a surplus one shows up in the
    // caller's exact comparison. It also means the log may hold more than count.
    qmr::PumpMessages();
    return log.notices.size() >= count;
}

// Path and number are joined into one string, as in "\Storagecard\b.mp3 1", so a single comparison
// checks order, spelling and numbering. Sub folders carry -2 in place of a file number.
std::vector<std::wstring> Paths(const std::list<stMediaFileItem>& items) {
    std::vector<std::wstring> out;
    for (const auto& item : items)
        out.push_back(std::wstring(item.path.GetString()) + L" " + std::to_wstring(item.index));
    return out;
}

class MediaFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.list = &m_list;
        m_wnd = MakeNoticeWindow(&m_log);
        m_list.SetExtFilter(L"|mp3|wma|", kMusic);
        // MP3 is listed for video too, in another case, so the tests can see which type takes a
        // file that fits both.
        m_list.SetExtFilter(L"|avi|MP3|", kVideo);
        m_list.SetExtFilter(L"|jpg|", kPicture);
    }
    void TearDown() override { DestroyWindow(m_wnd); }

    void File(const std::string& path) { m_device.writeFile("Storagecard/" + path, "x"); }
    // One search to its end notice.
    void Search(Type type, const wchar_t* root = L"\\Storagecard") {
        // The wait is for one notice more than there were, so a test can search several times with
        // the same log. A failed ASSERT leaves only this helper, not the test that called it.
        const size_t before = m_log.notices.size();
        ASSERT_TRUE(m_list.StartSearch(m_wnd, root, type));
        ASSERT_TRUE(WaitForNotices(m_log, before + 1));
        ASSERT_EQ(m_log.notices.back(), static_cast<WPARAM>(MEDIALIST_SEARCH_ENDED));
        ASSERT_FALSE(m_list.IsSearching());
    }
    // The result of the lookup is dropped, so a refused lookup and an unknown folder both come out
    // as an empty list.
    std::vector<std::wstring> Folder(const wchar_t* folder, Type type = kMusic) {
        std::list<stMediaFileItem> items;
        m_list.GetFolderItems(folder, items, type);
        return Paths(items);
    }
    // A card big enough that a search is still under way right after it starts.
    void BigCard() {
        // 200 folders with 20 songs each make the 4000 files that the tests count.
        for (int f = 0; f < 200; ++f)
            for (int i = 0; i < 20; ++i)
                File("F" + std::to_string(f) + "/s" + std::to_string(i) + ".mp3");
    }

    qmr::testing::TempDevice m_device;
    NoticeLog m_log;
    HWND m_wnd = nullptr;
    // Declared last and so destroyed first: the list ends while the log and the device folder
    // still exist.
    CMediaFileList m_list;
};

// Sub folders come before files, and names are sorted without regard to case, so A.WMA stands
// before b.mp3. The numbers run through the folders in turn: 0 and 1 in the top folder, 2 and 3 in
// Music, 4 in Deep.
TEST_F(MediaFileListTest, a_search_builds_sorted_folder_blocks_with_numbers_running_across_them) {
    File("b.mp3");
    File("A.WMA");
    File("notes.txt");
    File("Music/z.mp3");
    File("Music/y.mp3");
    File("Music/Deep/x.mp3");
    File("Empty/readme.txt");
    Search(kMusic);

    EXPECT_EQ(Folder(L"\\Storagecard"),
              (std::vector<std::wstring>{L"\\Storagecard\\Music -2", L"\\Storagecard\\A.WMA 0",
                                         L"\\Storagecard\\b.mp3 1"}));
    EXPECT_EQ(Folder(L"\\STORAGECARD\\music"),
              (std::vector<std::wstring>{L"\\Storagecard\\Music\\Deep -2", L"\\Storagecard\\Music\\y.mp3 2",
                                         L"\\Storagecard\\Music\\z.mp3 3"}));
    EXPECT_EQ(Folder(L"\\Storagecard\\Music\\Deep"),
              (std::vector<std::wstring>{L"\\Storagecard\\Music\\Deep\\x.mp3 4"}));
    EXPECT_TRUE(Folder(L"\\Storagecard\\Empty").empty()) << "a block without media is removed";
    // Only files are counted. The two sub folder entries take no number, so the last valid one is
    // 4 and number 5 gives an empty path.
    EXPECT_EQ(m_list.GetFileCount(kMusic), 5);
    EXPECT_EQ(m_list.GetFirstFile(kMusic), L"\\Storagecard\\A.WMA");
    EXPECT_EQ(m_list.GetLastFile(kMusic), L"\\Storagecard\\Music\\Deep\\x.mp3");
    EXPECT_EQ(m_list.GetFilePath(3, kMusic), L"\\Storagecard\\Music\\z.mp3");
    EXPECT_EQ(m_list.GetFilePath(5, kMusic), L"");
    EXPECT_EQ(m_list.GetFileIndex(L"\\storagecard\\music\\Z.MP3", kMusic), 3);
    // Folder entries and block markers stand in the same list as the files, and a lookup by path
    // can hit them. Each has its own result, distinct from the -1 for a path that is not there.
    EXPECT_EQ(m_list.GetFileIndex(L"\\Storagecard\\Music", kMusic), MEDIAITEM_SUBFOLDER);
    EXPECT_EQ(m_list.GetFileIndex(L"\\Storagecard\\Music_QMR_begin", kMusic), MEDIAITEM_MARKER);
    EXPECT_EQ(m_list.GetFileIndex(L"\\Storagecard\\nothere.mp3", kMusic), -1);
    HWND wnd = nullptr;
    CString root;
    EXPECT_EQ(m_list.GetSearchInfo(&wnd, &root), kMusic);
    EXPECT_EQ(wnd, m_wnd);
    EXPECT_EQ(root, L"\\Storagecard");
    EXPECT_EQ(m_log.lookupAtNotice, std::vector<BOOL>{TRUE})
        << "the index answers as soon as its notice comes";
}

TEST_F(MediaFileListTest, a_search_of_one_type_empties_all_four_lists_and_fills_only_its_own) {
    File("a.mp3");
    File("b.avi");
    File("c.jpg");
    Search(kAll);
    EXPECT_EQ(m_list.GetFileCount(kMusic), 1);
    EXPECT_EQ(m_list.GetFileCount(kVideo), 1);
    EXPECT_EQ(m_list.GetFileCount(kPicture), 1);

    // The card has not changed, so the songs and clips vanish only because a new search starts by
    // emptying the other lists too.
    Search(kPicture);
    EXPECT_EQ(m_list.GetFileCount(kMusic), 0);
    EXPECT_EQ(m_list.GetFileCount(kVideo), 0);
    EXPECT_EQ(m_list.GetFileCount(kPicture), 1);
    EXPECT_EQ(m_list.GetFirstFile(kPicture), L"\\Storagecard\\c.jpg");
}

TEST_F(MediaFileListTest, a_file_joins_the_first_type_whose_extension_matches_in_any_case) {
    File("a.Mp3");
    File("noext");
    Search(kAll);
    EXPECT_EQ(m_list.GetFileIndex(L"\\Storagecard\\a.Mp3", kMusic), 0);
    EXPECT_EQ(m_list.GetFileCount(kVideo), 0) << "type 1 also lists MP3, but type 0 took the file";
    EXPECT_EQ(m_list.GetFileIndex(L"\\Storagecard\\noext", kMusic), -1);

    // The two bars at the start enclose an empty extension, and that one matches a file without a
    // dot. The filter set before a search decides what it finds, so the search has to be run
    // again.
    m_list.SetExtFilter(L"||txt|", CMediaFileList::MEDIA_TYPE3); // an empty extension
    Search(CMediaFileList::MEDIA_TYPE3);
    EXPECT_EQ(m_list.GetFirstFile(CMediaFileList::MEDIA_TYPE3), L"\\Storagecard\\noext");
}

TEST_F(MediaFileListTest, a_folder_without_media_keeps_its_block_only_for_a_sub_folder_that_has_some) {
    File("A/readme.txt");
    File("AB/song.mp3");
    File("Top/Mid/Low/song.mp3");
    Search(kMusic);
    // "A" is a prefix of "AB" but no folder of media lies in it.
    EXPECT_EQ(Folder(L"\\Storagecard"),
              (std::vector<std::wstring>{L"\\Storagecard\\AB -2", L"\\Storagecard\\Top -2"}));
    EXPECT_TRUE(Folder(L"\\Storagecard\\A").empty());
    EXPECT_EQ(Folder(L"\\Storagecard\\Top"), std::vector<std::wstring>{L"\\Storagecard\\Top\\Mid -2"});
    // The song in AB has number 0, so this one gets 1. Top and Mid hold no song themselves but
    // keep their blocks, because without them the way down to Low would be broken.
    EXPECT_EQ(Folder(L"\\Storagecard\\Top\\Mid\\Low"),
              std::vector<std::wstring>{L"\\Storagecard\\Top\\Mid\\Low\\song.mp3 1"});
}

TEST_F(MediaFileListTest, a_deep_tree_is_indexed_whole_with_paths_past_260_characters) {
    std::string folder;
    // Each level adds three characters, so the full path has 12 + 200 * 3 + 9 = 621, well past the
    // 260 of MAX_PATH.
    for (int level = 0; level < 200; ++level)
        folder += "d" + std::to_string(level % 10) + "/";
    File(folder + "deep.mp3");
    Search(kMusic);
    const CString path = m_list.GetFirstFile(kMusic);
    EXPECT_GT(path.GetLength(), 600);
    EXPECT_EQ(path.Right(9), L"\\deep.mp3");
    CString folderPath = path.Left(path.ReverseFind(L'\\'));
    EXPECT_EQ(Folder(folderPath).size(), 1u);

    const CString cache = L"\\Storagecard\\deep.cache";
    ASSERT_TRUE(m_list.SaveList(cache, kMusic));
    // The same path goes through the cache and back, which shows that saving and loading do not
    // shorten it either.
    std::list<CString> loaded;
    ASSERT_TRUE(CMediaFileList::LoadList(cache, loaded));
    EXPECT_EQ(loaded, std::list<CString>{path});
}

// The files are a.mp3 0, b.mp3 1 and Sub\c.mp3 2. The flag compares the folders of the two files,
// so it is set on both wraps here, and also when stepping back from 2 to 1.
TEST_F(MediaFileListTest, next_and_previous_wrap_around_and_tell_a_change_of_folder) {
    File("a.mp3");
    File("b.mp3");
    File("Sub/c.mp3");
    Search(kMusic);
    struct Case {
        bool next;
        UINT current;
        int result;
        const wchar_t* path;
        BOOL folderChanged;
    } cases[] = {
        {true, 0, 1, L"\\Storagecard\\b.mp3", FALSE},
        {true, 1, 2, L"\\Storagecard\\Sub\\c.mp3", TRUE},
        {true, 2, 0, L"\\Storagecard\\a.mp3", TRUE}, // from the last file to file 0
        {false, 0, 2, L"\\Storagecard\\Sub\\c.mp3", TRUE},
        {false, 2, 1, L"\\Storagecard\\b.mp3", TRUE},
        {true, 3, -1, L"", FALSE}, // no such file
        {false, 0xFFFFFFFF, -1, L"", FALSE},
    };
    for (const Case& c : cases) {
        // The outputs start with values no call would give, 7 being neither TRUE nor FALSE. A call
        // that failed without writing them would be noticed.
        CString path = L"stale";
        BOOL changed = 7;
        const int result = c.next ? m_list.GetNextFile(c.current, kMusic, path, changed)
                                  : m_list.GetPrevFile(c.current, kMusic, path, changed);
        EXPECT_EQ(result, c.result) << c.next << " from " << c.current;
        EXPECT_EQ(path, c.path) << c.next << " from " << c.current;
        EXPECT_EQ(changed, c.folderChanged) << c.next << " from " << c.current;
    }
    CString path;
    BOOL changed = FALSE;
    // Numbers belong to one type's list, so with all types there is no list to step through.
    EXPECT_EQ(m_list.GetNextFile(0, CMediaFileList::MEDIA_ALL, path, changed), -1);
}

// Wrapping round would lead back to the same file. The calls answer -1 instead, and clear the path
// and the flag as for any failure.
TEST_F(MediaFileListTest, with_a_single_file_next_and_previous_give_nothing) {
    File("only.mp3");
    Search(kMusic);
    CString path = L"stale";
    BOOL changed = 7;
    EXPECT_EQ(m_list.GetNextFile(0, kMusic, path, changed), -1);
    EXPECT_EQ(path, L"");
    EXPECT_EQ(changed, FALSE);
    path = L"stale";
    EXPECT_EQ(m_list.GetPrevFile(0, kMusic, path, changed), -1);
    EXPECT_EQ(path, L"");
}

TEST_F(MediaFileListTest, music_files_are_collected_by_their_lower_case_endings) {
    // Both spellings are in the filter, but collecting compares the endings as written. The index
    // holds three files and the collection two: b.MP3 is left out.
    m_list.SetExtFilter(L"|mp3|wma|MP3|", kMusic);
    File("a.mp3");
    File("b.MP3");
    File("c.wma");
    Search(kMusic);
    // Collecting reads the finished music list, so the search has to come first.
    m_list.CollectMusicFiles();
    ASSERT_EQ(m_list.m_arrMusicFiles.GetSize(), 2);
    EXPECT_EQ(m_list.m_arrMusicFiles[0], L"\\Storagecard\\a.mp3");
    EXPECT_EQ(m_list.m_arrMusicFiles[1], L"\\Storagecard\\c.wma");
}

TEST(MediaFileListFilter, extensions_are_read_between_bars_and_joined_back_with_bars) {
    struct Case {
        const wchar_t* text;
        const wchar_t* joined;
    } cases[] = {
        {L"|mp3|wma|", L"mp3|wma"},
        {L"mp3|wma|", L"wma"}, // text before the first bar is not an extension
        {L"|mp3", L""},        // no closing bar
        {L"||mp3|", L"mp3"},   // an empty first extension is kept but not joined
        {L"|a||", L"a"},       // a closing bar next to the end ends the text
        {L"none", L""},
    };
    for (const Case& c : cases) {
        // A new list for each case, because a filter that yields nothing could otherwise leave the
        // extensions of the case before.
        CMediaFileList list;
        list.SetExtFilter(c.text, CMediaFileList::MEDIA_TYPE0);
        EXPECT_EQ(list.GetExtFilter(), c.joined) << c.text;
    }
    CMediaFileList list;
    list.SetExtFilter(L"|mp3|", CMediaFileList::MEDIA_TYPE0);
    list.SetExtFilter(L"", CMediaFileList::MEDIA_TYPE0);
    list.SetExtFilter(L"|avi|", CMediaFileList::MEDIA_ALL);
    EXPECT_EQ(list.GetExtFilter(), L"mp3") << "an empty text and type 4 change nothing";
}

// For "a.b.MP3" the last dot counts and the case is kept. No dot, a dot at the end and an empty
// name all give an empty text. Valid types run from 0 to 4, where 4 stands for all of them.
TEST(MediaFileListFilter, the_extension_is_the_text_after_the_last_dot) {
    EXPECT_EQ(CMediaFileList::GetFileExtension(L"a.b.MP3"), L"MP3");
    EXPECT_EQ(CMediaFileList::GetFileExtension(L"noext"), L"");
    EXPECT_EQ(CMediaFileList::GetFileExtension(L"dot."), L"");
    EXPECT_EQ(CMediaFileList::GetFileExtension(L""), L"");
    EXPECT_TRUE(CMediaFileList::IsValidType(4));
    EXPECT_FALSE(CMediaFileList::IsValidType(5));
    EXPECT_FALSE(CMediaFileList::IsValidType(-1));
}

TEST_F(MediaFileListTest, a_refused_search_posts_the_refusal_to_the_window_of_the_last_accepted_one) {
    // Each refusal has its own cause: first a null window, then an empty folder name.
    EXPECT_FALSE(m_list.StartSearch(nullptr, L"\\Storagecard", kMusic));
    EXPECT_FALSE(m_list.StartSearch(m_wnd, L"", kMusic));
    qmr::PumpMessages();
    EXPECT_TRUE(m_log.notices.empty()) << "before the first accepted search there is no owner to tell";

    // No card: the accepted search lists nothing but still ends with a notice.
    Search(kMusic, L"\\NoCard");
    EXPECT_EQ(m_list.GetFileCount(kMusic), 0);
    // The refused requests name a second window with its own log, which shows that the notice goes
    // by the last accepted search and not by the request.
    NoticeLog otherLog;
    HWND other = MakeNoticeWindow(&otherLog);
    EXPECT_FALSE(m_list.StartSearch(other, L"", kMusic));
    EXPECT_FALSE(m_list.StartSearch(other, L"\\Storagecard", static_cast<Type>(5)));
    qmr::PumpMessages();
    // 0 is the end of the search on the missing card, and the two 1s are the refusals of the empty
    // folder and of type 5.
    EXPECT_EQ(m_log.notices, (std::vector<WPARAM>{0, 1, 1}));
    EXPECT_TRUE(otherLog.notices.empty());
    HWND wnd = nullptr;
    m_list.GetSearchInfo(&wnd, nullptr);
    EXPECT_EQ(wnd, m_wnd) << "a refusal keeps the last search's owner";
    DestroyWindow(other);
}

// The second request and the lookup have to arrive while the first search is still at work. That
// is what the 4000 files are for; with a few files the thread could be done already and neither
// would be refused.
TEST_F(MediaFileListTest, start_search_during_a_search_is_refused_to_the_earlier_window) {
    BigCard();
    NoticeLog otherLog;
    HWND other = MakeNoticeWindow(&otherLog);
    ASSERT_TRUE(m_list.StartSearch(m_wnd, L"\\Storagecard", kMusic));
    EXPECT_FALSE(m_list.StartSearch(other, L"\\Storagecard", kVideo));
    std::list<stMediaFileItem> items = {stMediaFileItem(L"keep", FALSE, 9)};
    EXPECT_FALSE(m_list.GetFolderItems(L"\\Storagecard", items, kMusic));
    EXPECT_EQ(items.size(), 1u) << "a refused lookup leaves its list alone";
    ASSERT_TRUE(WaitForNotices(m_log, 2));
    // The refusal is posted while the search still runs, so it comes before the end notice.
    EXPECT_EQ(m_log.notices, (std::vector<WPARAM>{1, 0}));
    EXPECT_TRUE(otherLog.notices.empty());
    EXPECT_EQ(m_list.GetFileCount(kMusic), 4000) << "the refused request did not disturb the search";
    DestroyWindow(other);
}

TEST_F(MediaFileListTest, stopping_a_search_joins_the_thread_and_empties_the_lists) {
    BigCard();
    Search(kMusic);
    ASSERT_EQ(m_list.GetFileCount(kMusic), 4000);
    // A second search on a full index is stopped, so the count of 0 below shows that neither the
    // old entries nor a part of the new ones remain.
    ASSERT_TRUE(m_list.StartSearch(m_wnd, L"\\Storagecard", kMusic));
    EXPECT_TRUE(m_list.StopSearch());
    EXPECT_FALSE(m_list.IsSearching());
    EXPECT_EQ(m_list.GetFileCount(kMusic), 0);
    EXPECT_EQ(m_list.GetFirstFile(kMusic), L"");
    // The first notice came from the complete search, the second from the stopped one. Whoever
    // waits for an end notice therefore gets it in both cases.
    ASSERT_TRUE(WaitForNotices(m_log, 2)) << "a stopped search still posts its end";
    EXPECT_EQ(m_log.notices.back(), static_cast<WPARAM>(MEDIALIST_SEARCH_ENDED));
    EXPECT_FALSE(m_list.StopSearch()) << "nothing left to stop";

    Search(kMusic); // the stop request does not outlive its search
    EXPECT_EQ(m_list.GetFileCount(kMusic), 4000);
}

TEST_F(MediaFileListTest, a_thread_that_cannot_start_fails_the_search_and_leaves_the_index_idle) {
    File("a.mp3");
    // Only the next thread creation fails, so the search further down can start normally. The
    // failed start must not leave the list marked as searching, or that later search would be
    // refused.
    qmr::FailThreadCreations(1);
    EXPECT_FALSE(m_list.StartSearch(m_wnd, L"\\Storagecard", kMusic));
    EXPECT_FALSE(m_list.IsSearching());
    EXPECT_FALSE(m_list.StopSearch());
    Search(kMusic);
    EXPECT_EQ(m_list.GetFileCount(kMusic), 1);
}

// ---- Cache file

TEST_F(MediaFileListTest, the_cache_holds_one_types_file_paths_in_utf16_records) {
    File("a.mp3");
    // The name is given as UTF-8 bytes: one Chinese character and one emoji outside the basic
    // plane, which needs two UTF-16 units.
    File("Sub/\xE4\xB8\xAD\xF0\x9F\x98\x80.mp3");
    Search(kMusic);
    const CString cache = L"\\Storagecard\\music.cache";
    ASSERT_TRUE(m_list.SaveList(cache, kMusic));
    const std::string bytes = m_device.readFile("Storagecard/music.cache").value_or("");
    // A record is a 4-byte length, low byte first, followed by the text in UTF-16 without a
    // closing null. The length counts code units: 0x12 is 18 for "\Storagecard\a.mp3", and 4 + 2 *
    // 18 = 40 bytes. The size is passed because the text holds null bytes, and the 3 is written as
    // \x33 because "\03" would be read as one octal character.
    const std::string first("\x12\x00\x00\x00\\\0S\0t\0o\0r\0a\0g\0e\0c\0a\0r\0d\0\\\0a\0.\0m\0p\0\x33\0",
                            40);
    ASSERT_GE(bytes.size(), first.size());
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    // The second record has 4 + 2 * 24 = 52 bytes, so the file has 92 and nothing stands before,
    // between or after the records.
    EXPECT_EQ(bytes.size(), first.size() + 4 + 2 * 24) << "the emoji is a surrogate pair: 24 code units";

    // The old entry must be gone after loading: LoadList replaces the list and does not add to it.
    std::list<CString> loaded = {L"old"};
    ASSERT_TRUE(CMediaFileList::LoadList(cache, loaded));
    const std::list<CString> expected = {L"\\Storagecard\\a.mp3",
                                         L"\\Storagecard\\Sub\\\u4e2d\U0001F600.mp3"};
    EXPECT_EQ(loaded, expected);
    EXPECT_TRUE(m_list.IsSameList(expected, kMusic));
    // The paths are compared without regard to case, but both lists must end together, as the next
    // two checks show.
    EXPECT_TRUE(m_list.IsSameList({L"\\STORAGECARD\\A.MP3", expected.back()}, kMusic));
    EXPECT_FALSE(m_list.IsSameList({expected.front()}, kMusic)) << "a file left over";
    EXPECT_FALSE(m_list.IsSameList({expected.front(), expected.back(), L"x"}, kMusic))
        << "a string left over";
    EXPECT_FALSE(m_list.IsSameList(expected, kVideo));
}

TEST_F(MediaFileListTest, a_save_that_fails_leaves_the_old_cache_and_no_partial_file) {
    File("a.mp3");
    Search(kMusic);
    m_device.writeFile("Storagecard/old.cache", "OLD");
    EXPECT_FALSE(m_list.SaveList(L"\\NoSuchFolder\\x.cache", kMusic));
    // A cache holds the list of one type, so a save for all types is refused before the old file
    // is touched.
    EXPECT_FALSE(m_list.SaveList(L"\\Storagecard\\old.cache", kAll));
    // The read-only attribute makes the replacement fail at its last step, when the new contents
    // are ready. The old text must still be there and no ".tmp" file may lie beside it.
    ASSERT_TRUE(SetFileAttributesW(L"\\Storagecard\\old.cache", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(m_list.SaveList(L"\\Storagecard\\old.cache", kMusic)) << "the old cache cannot be replaced";
    EXPECT_EQ(m_device.readFile("Storagecard/old.cache"), "OLD");
    EXPECT_FALSE(std::filesystem::exists(m_device.fs() / "Storagecard/old.cache.tmp"));
    // Without clearing the attribute the next save would fail for the same reason.
    SetFileAttributesW(L"\\Storagecard\\old.cache", FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(m_list.SaveList(L"\\Storagecard\\old.cache", kMusic)) << "an old cache is replaced";
    std::list<CString> loaded;
    EXPECT_TRUE(CMediaFileList::LoadList(L"\\Storagecard\\old.cache", loaded));
    EXPECT_EQ(loaded, std::list<CString>{L"\\Storagecard\\a.mp3"});
}

TEST(MediaFileListCache, a_cut_short_cache_keeps_its_complete_records_and_fails) {
    qmr::testing::TempDevice device;
    // The smallest record with text: length 1 and the letter a, 6 bytes in all. The cases cut a
    // second copy after 5 bytes, in the middle of its letter, and after 3, inside the length.
    const std::string one("\x01\x00\x00\x00\x61\x00", 6);
    const std::string empty("\x00\x00\x00\x00", 4);
    struct Case {
        std::string bytes;
        BOOL result;
        size_t records;
    } cases[] = {
        {"", TRUE, 0},
        {one + one, TRUE, 2},
        {one + one.substr(0, 5), FALSE, 1}, // text cut short
        {one + one.substr(0, 3), FALSE, 1}, // length word cut short
        {one + empty, TRUE, 2},             // a last record of length 0 is whole
        {one + std::string("\xFF\xFF\xFF\xFF\x61\x00", 6), FALSE, 1},
    };
    for (const Case& c : cases) {
        device.writeFile("c.cache", c.bytes);
        // The old entry would raise the number of records or stand in front, so a list that was
        // not emptied fails both checks below.
        std::list<CString> loaded = {L"old"};
        EXPECT_EQ(CMediaFileList::LoadList(L"\\c.cache", loaded), c.result) << c.bytes.size();
        EXPECT_EQ(loaded.size(), c.records) << c.bytes.size();
        if (!loaded.empty()) {
            EXPECT_EQ(loaded.front(), L"a");
        }
    }
    std::list<CString> loaded = {L"old"};
    EXPECT_FALSE(CMediaFileList::LoadList(L"\\missing.cache", loaded));
    EXPECT_TRUE(loaded.empty());
}

TEST(MediaFileListCache, a_cache_beyond_the_largest_index_is_refused_and_keeps_no_path) {
    qmr::testing::TempDevice device;
    const std::string empty("\x00\x00\x00\x00", 4);
    // Records of length 0 are the shortest there are, 4 bytes each. They reach the limit on the
    // number of files while the cache stays as small as possible.
    auto records = [&](size_t n) {
        std::string bytes;
        bytes.reserve(4 * n);
        for (size_t i = 0; i < n; ++i)
            bytes += empty;
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        BOOL result;
        // One record too many gives no records at all, unlike a cache that is cut short, which
        // keeps what was complete. The last case has 4 * (kMaxCacheBytes / 4 + 1) bytes and so
        // lies just above the byte limit.
        size_t records;
    } cases[] = {
        {"as many records as the largest index has files", records(CMediaFileList::kMaxCacheFiles), TRUE,
         CMediaFileList::kMaxCacheFiles},
        {"one record more", records(CMediaFileList::kMaxCacheFiles + 1), FALSE, 0},
        {"more bytes than the largest index's cache", records(CMediaFileList::kMaxCacheBytes / 4 + 1), FALSE,
         0},
    };
    for (const Case& c : cases) {
        device.writeFile("c.cache", c.bytes);
        // Counting starts after the file is written, so only what LoadList does is measured.
        qmr::CountFileUse(true);
        std::list<CString> loaded = {L"old"};
        EXPECT_EQ(CMediaFileList::LoadList(L"\\c.cache", loaded), c.result) << c.what;
        EXPECT_EQ(loaded.size(), c.records) << c.what;
        // The number is fetched before counting is switched off again.
        const ULONGLONG read = qmr::FileUseOf(L"\\c.cache").bytesRead;
        qmr::CountFileUse(false);
        // Only the file that is too large is judged by its size alone, before the first byte is
        // read. The other refused case has to be read to find the surplus record.
        if (c.bytes.size() > CMediaFileList::kMaxCacheBytes) {
            EXPECT_EQ(read, 0u) << c.what << ": read before it was refused";
        }
    }
}

TEST(MediaFileListCache, records_spanning_reads_of_the_buffer_load_whole) {
    qmr::testing::TempDevice device;
    // 3000 records of 46 code units: 288,000 bytes, so a record crosses the 204,800-byte buffer's end.
    std::string bytes;
    std::list<CString> expected;
    for (int i = 0; i < 3000; ++i) {
        CString path;
        // A record takes 4 + 2 * 46 = 96 bytes. 2133 of them end at 204,768, so the next one has
        // 32 bytes before the end of the buffer and 64 after it. The number in each path differs,
        // so a lost or repeated record would show in the comparison.
        path.Format(L"\\Storagecard\\Folder%04d\\a-rather-long-name.mp3", i);
        const std::vector<uint8_t> record = CMediaFileList::EncodeCacheRecord(path);
        bytes.append(record.begin(), record.end());
        expected.push_back(path);
    }
    device.writeFile("big.cache", bytes);
    std::list<CString> loaded;
    EXPECT_TRUE(CMediaFileList::LoadList(L"\\big.cache", loaded));
    EXPECT_EQ(loaded, expected);
}

} // namespace

namespace {

// This test uses the sample card that comes with the device files instead of files it writes
// itself, so it fails when one of the four kinds of sample is taken away.
TEST(MediaFileListDevice, the_default_card_holds_samples_of_songs_clips_pictures_and_programs) {
    qmr::testing::TempDevice device;
    std::filesystem::copy(std::string(QMR_DEVICE_WINDOWS_DIR) + "/../Storagecard",
                          device.fs() / "Storagecard", std::filesystem::copy_options::recursive);
    NoticeLog log;
    HWND wnd = MakeNoticeWindow(&log);
    CMediaFileList list;
    // One filter for each type, in the order of the type numbers. The loops index this array up to
    // kTypeCount, so a further type would need an entry here.
    const wchar_t* filters[] = {L"|mp3|wma|wav|", L"|avi|", L"|bmp|jpg|", L"|exe|"};
    for (int t = 0; t < CMediaFileList::kTypeCount; ++t)
        list.SetExtFilter(filters[t], static_cast<Type>(t));
    // One search over all types fills the four lists together and ends with a single notice.
    ASSERT_TRUE(list.StartSearch(wnd, L"\\Storagecard", kAll));
    ASSERT_TRUE(WaitForNotices(log, 1));
    for (int t = 0; t < CMediaFileList::kTypeCount; ++t)
        EXPECT_GE(list.GetFileCount(static_cast<Type>(t)), 1) << filters[t];
    EXPECT_GE(list.GetFileCount(kMusic), 2) << "songs in two folders, for next and previous";
    DestroyWindow(wnd);
}

} // namespace
