// The start-up logo page with the real framework, the unit's parser servers and logo loader, and a
// loader of pictures that names what each tile shows.
#include "QMRLogoSetPage.h"
#include "qmr/testing/TestCtrlHost.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/PictureState.h>
#include <qmr/frame/ctrl/SliderState.h>
#include "PagesSystemTestSupport.h"
#include "SettingTestSupport.h"

#include "qmr/files.h"
#include "qmr/testing/PictureBytes.h"
#include "qmr/testing/CtrlStateOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace settingtest;
using qmr::unit::Server;
using qmr::unit::SimUnit;

// Runs the start-up logo page on a temporary device and compares tiles, files and unit calls with
// what each action should leave behind. The loader's images carry names instead of pixels, so a
// tile's content can be read as text. Open supplies the enable map and shows the page, and
// SettleScan must follow before card pictures are counted, because the scan runs beside the test
// and reports through the page window. That window finds the page through g_page, which Open and
// Close keep in step with m_page. Close ends the scan before the page goes.
constexpr UINT kFirstTile = 1794, kFrame = 1814, kPrev = 1789, kNext = 1790, kIndicator = 1890, kOk = 1791,
               kPrompt = 1793;

// An image that says what it is: "CarLogos.qskin#4", a picture's unit path, or "thumb <what>".
class NamedImage final : public IQMRImage {
public:
    explicit NamedImage(std::wstring what, int width = 100, int height = 60)
        : name(std::move(what)), w(width), h(height) {}
    std::wstring name;
    int w, h;
    // Starts at one: whoever receives the image from the loader owns that reference.
    ULONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        // The out pointer is cleared before the refusal, as COM asks, so a caller does not go on
        // with a stale value.
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is copied first, because after delete this the member can no longer be read.
        const ULONG left = --refs;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP GetImageSize(RECT* size) override {
        *size = {0, 0, w, h};
        return S_OK;
    }
    STDMETHODIMP DrawImage(int, int, int dw, int dh, IQMRImage* dst, int, int, int sw, int sh, DWORD, DWORD,
                           DWORD) override {
        // Writes a description into the target instead of drawing. A full picture scaled to a tile
        // reads "thumb <name> 800x480>100x60", so source, source size and drawn size can all be
        // compared. The cast holds because the loader below makes every image as a NamedImage.
        auto* target = static_cast<NamedImage*>(dst);
        target->name = L"thumb " + name + L" " + std::to_wstring(sw) + L"x" + std::to_wstring(sh) + L">" +
                       std::to_wstring(dw) + L"x" + std::to_wstring(dh);
        return S_OK;
    }

private:
    // Private, so an image can only live on the heap and go through Release.
    ~NamedImage() = default;
};

// The host's loader as the page uses it: skins by index (the logo skin holds `logoImages`), picture files
// that exist, bitmaps; controls kept for hit tests.
class NamingLoader final : public qmr::testing::TestCtrlHost {
public:
    // The logo skin has images 0 up to this number less one; a higher id is refused.
    DWORD logoImages = 18;
    // Counts requests to the logo skin, refused ids included, and picture files that exist. Tests
    // compare it before and after a step to show that nothing was loaded again.
    int loads = 0;
    STDMETHODIMP RemoveCtrl(IQMRCtrlBase* ctrl) override {
        ctrls.erase(std::remove(ctrls.begin(), ctrls.end(), ctrl), ctrls.end());
        return S_OK;
    }
    STDMETHODIMP LoadQSkinImage(const WCHAR* path, int id, IQMRImage** image) override {
        *image = nullptr;
        const std::wstring p = path;
        // Compares the last 14 characters, the length of the skin's name, so the folder does not
        // matter. The size check comes first because a shorter path would make the subtraction
        // wrap round.
        if (p.size() >= 14 && p.compare(p.size() - 14, 14, L"CarLogos.qskin") == 0) {
            ++loads;
            if (id < 0 || static_cast<DWORD>(id) >= logoImages)
                return E_INVALIDARG;
            *image = new NamedImage(L"CarLogos.qskin#" + std::to_wstring(id));
            return S_OK;
        }
        // Any other path counts as a picture file: it needs id 0 and a file that exists. The
        // content is not read, and the size is given as 800x480 whatever the file holds.
        if (id != 0 || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            return E_FAIL;
        ++loads;
        *image = new NamedImage(p, 800, 480);
        return S_OK;
    }
    // The bitmap keeps the name "empty" until DrawImage renames it, so a tile that was made but
    // not drawn shows up in a comparison.
    STDMETHODIMP CreateBitmap(IQMRImage** bitmap, int width, int height, int, DWORD, COLORREF, DWORD, int,
                              DWORD) override {
        *bitmap = new NamedImage(L"empty", width, height);
        return S_OK;
    }
    STDMETHODIMP GetQSkinInfo(const WCHAR*, DWORD info[4]) override {
        // Only the image count is filled in; the other three values stay as the caller set them.
        info[0] = logoImages;
        return S_OK;
    }
};

// The window procedure has no other way to the page. Null between pages.
QMRLogoSetPage* g_page = nullptr;

// The host's page window hands messages from WM_USER up to the page.
LRESULT CALLBACK PageWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // With no page open, messages still in the queue go to the default procedure instead of a
    // deleted page.
    if (msg >= WM_USER && g_page != nullptr)
        return g_page->WindowProc(msg, wParam, lParam);
    return ::DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND MakeForwardingWindow() {
    // A window class can be registered once per process under its name, while each test makes a
    // new window.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = PageWndProc;
        cls.lpszClassName = L"QmrLogoTestPage";
        RegisterClassW(&cls);
        registered = true;
    }
    return CreateWindowExW(0, L"QmrLogoTestPage", L"page", 0, 0, 0, 800, 480, nullptr, nullptr, nullptr,
                           nullptr);
}

// A whole bitmap file of one colour: width, height (negative: stored top-down), bits per pixel.
std::string Bmp(int width, int height, int bits) {
    // The sign of height only chooses the row order; the size itself is the absolute value.
    return qmr::testing::BmpBytes(width, std::abs(height), 0x3C7AD8, bits,
                                  height < 0 ? qmr::testing::BmpRows::TopDown
                                             : qmr::testing::BmpRows::BottomUp);
}

std::string Png(uint32_t width, uint32_t height, bool signature = true) {
    // Builds the signature, the IHDR header with its length of 13 and the two sizes, then eight
    // zero bytes; there is no pixel data. The lengths are given explicitly because the literals
    // contain zero bytes, at which a plain string would end.
    std::string b = signature ? std::string("\x89PNG\r\n\x1a\n", 8) : std::string(8, 'x');
    b += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first: 800 becomes 00 00 03 20.
    for (uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i)
            b += static_cast<char>(v >> (8 * i));
    return b + std::string(8, '\0');
}

// "$|$" text "$|$" CR LF in UTF-16LE: a string list file of one text.
std::string ListFile(const std::string& text) {
    std::string units = "$|$" + text + "$|$\r\n", bytes;
    // Adding a zero byte to each character gives UTF-16LE for ASCII text only. "104" makes 3 + 3 +
    // 3 + 2 = 11 units, so 22 bytes.
    for (char c : units) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Enables ids 0 to count - 1, then takes out those in left_out: MapOf(18, {3, 5}) leaves 16. A
// count of 0 gives the all-zero map. Neither argument is checked against the size of the array.
stLogoEnableMap MapOf(int count, std::vector<int> left_out = {}) {
    stLogoEnableMap map = {};
    for (int j = 0; j < count; ++j)
        map.nEnabled[j] = 1;
    for (int j : left_out)
        map.nEnabled[j] = 0;
    return map;
}

// Holds one page at a time. Each test gets its own device, window and parser from SetUp, while the
// simulated unit and the static members of CQMRSettingBase are shared and have to be set back in
// TearDown.
class LogoPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallServer(m_device, "InternalLogoLoad.dll");
        m_device.writeFile("Windows/CarLogos.qskin", "skin"); // the loader only needs it to exist
        systempagetest::InstallAssembledFiles(m_device, {"SettingLang.lng"});
        m_device.makeDir("QMRFlash/$QMR$");
        m_device.makeDir("NANDFlash");
        // The page looks for pictures in the card's folder, so the card is entered in the registry
        // before a page is opened.
        SetCardProfile(L"Storagecard");
        m_wnd = MakeForwardingWindow();
        CQMRSettingBase::m_shPageWnd = m_wnd;
        m_comm = MakeCommParser();
    }
    void TearDown() override {
        // The page goes first: deleting it waits for the scan, which still needs the files and the
        // window.
        Close();
        // Repeated here in case a test ended before it took its own override back, which would
        // make later tests run on a full volume.
        qmr::ClearFreeSpaceOverride();
        if (m_comm != nullptr)
            m_comm->Release();
        DestroyWindow(m_wnd);
        CQMRSettingBase::m_shPageWnd = nullptr;
        CQMRSettingBase::m_spImageLoader = nullptr;
    }

    // Returns void because ASSERT_EQ leaves the function with a plain return.
    static void SetCardProfile(const WCHAR* folder) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        RegSetValueExW(key, L"Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                       static_cast<DWORD>((wcslen(folder) + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    }

    // Makes, initialises and shows the page; with a map, the unit answers that enable map, else nothing.
    QMRLogoSetPage* Open(const stLogoEnableMap* map) {
        // The answer is set before the page exists, so it is ready when the page asks for its map.
        // An empty list means that no record comes back, and the page keeps the map it starts
        // with.
        if (map == nullptr)
            SimUnit::Instance().SetAnswer(Server::Setting, 14, {});
        else
            SimUnit::Instance().SetAnswer(Server::Setting, 14,
                                          {qmr::unit::Report::RecordOf(WM_SETTING_INFO, 14, *map)});
        // Replaces m_page without deleting an earlier page, so a test that opens twice must call
        // Close in between.
        m_page = new QMRLogoSetPage;
        // Set before InitPage, so that messages to the window reach the page from the start.
        g_page = m_page;
        m_page->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
        m_page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        m_page->InitPage();
        m_page->ShowPage(1);
        return m_page;
    }
    void Close() {
        // Waits for a running scan. Deleting a null pointer does nothing, so TearDown can call
        // this after a test that has closed the page itself.
        delete m_page;
        m_page = nullptr;
        g_page = nullptr;
    }
    // Waits (in real time) for the card scan, then lets the window thread take its message.
    void SettleScan() {
        // Gives the scan 500 x 10 ms, about five seconds, because it runs in real time and not in
        // the time that RunFor advances. A failed assertion leaves only this helper, not the
        // calling test.
        for (int i = 0; i < 500 && m_page->IsScanning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(m_page->IsScanning());
        qmr::PumpMessages();
    }
    void Report(const stLogoEnableMap& map) {
        // Hands the record straight to the page, as the window would, and expects 1 as the sign
        // that it was handled. The map need only live for the length of the call.
        EXPECT_EQ(1, m_page->WindowProc(WM_SETTING_INFO, 14, reinterpret_cast<LPARAM>(&map)));
    }
    void Release(UINT id) { m_page->DefWindowProcW(WM_COMMAND, id, 0); }
    void Touch(int x, int y) {
        // A complete touch needs both calls at the same point.
        m_page->OnLButtonDown(0, POINT{x, y});
        m_page->OnLButtonUp(0, POINT{x, y});
    }

    const stCtrlState& State(UINT id) {
        return qmr::testing::CtrlStateOf(m_page->GetCtrlById(static_cast<int>(id)), id);
    }
    // What each shown tile shows, "-" for a hidden one.
    std::vector<std::wstring> Tiles() {
        std::vector<std::wstring> shown;
        // A screen has 15 tiles with consecutive ids from 1794. A visible tile without a bitmap
        // gives "?", so it cannot pass for a hidden one.
        for (UINT i = 0; i < 15; ++i) {
            const stCtrlState& s = State(kFirstTile + i);
            IQMRImage* bitmap = s.Of<stPictureState>().bitmap;
            shown.push_back(!s.visible          ? L"-"
                            : bitmap != nullptr ? static_cast<NamedImage*>(bitmap)->name
                                                : L"?");
        }
        return shown;
    }
    // The tile the frame surrounds, -1 when it is put away.
    int FramedTile() {
        const RECT r = State(kFrame).rect;
        for (int i = 0; i < 15; ++i) {
            const RECT t = State(kFirstTile + static_cast<UINT>(i)).rect;
            // The frame lies 3 pixels outside its tile on every side, and all four edges must fit.
            if (r.left == t.left - 3 && r.top == t.top - 3 && r.right == t.right + 3 &&
                r.bottom == t.bottom + 3)
                return i;
        }
        // No width means put away. Any other place gives -2, so a misplaced frame fails a test
        // that expects -1.
        return r.right == r.left ? -1 : -2;
    }
    std::string File(const std::string& relative) { return m_device.readFile(relative).value_or("<none>"); }
    std::vector<std::string> LeftOvers() {
        std::vector<std::string> names;
        // Looks through the whole device for .new and .old files; whether an OK succeeds or fails,
        // it must leave none behind.
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_device.fs()))
            if (e.path().extension() == ".new" || e.path().extension() == ".old")
                names.push_back(e.path().string());
        return names;
    }
    std::vector<std::vector<int64_t>> LogoCommands() {
        std::vector<std::vector<int64_t>> sent;
        for (const auto& call : CallsOf(Server::Comm, L"SendCommand"))
            if (!call.args.empty() && call.args[0] == COMM_CMD_LOGO)
                sent.push_back(call.args);
        return sent;
    }

    SettingDevice m_device;
    NamingLoader m_loader;
    HWND m_wnd = nullptr;
    IQMRCommParser* m_comm = nullptr;
    QMRLogoSetPage* m_page = nullptr;
};

// Expected tile names for the given ids, followed by hidden tiles. The two together must make 15
// to match Tiles.
std::vector<std::wstring> Logos(std::vector<int> ids, size_t hidden) {
    std::vector<std::wstring> tiles;
    for (int id : ids)
        tiles.push_back(L"CarLogos.qskin#" + std::to_wstring(id));
    tiles.insert(tiles.end(), hidden, L"-");
    return tiles;
}

} // namespace

// Of 18 logos 3 and 5 are left out, which leaves 16. Fifteen fill screen 0, and the last one, id
// 17, is alone on screen 1.
TEST_F(LogoPageTest, sixteen_enabled_logos_fill_two_screens_and_the_indicator_follows_the_screen) {
    const stLogoEnableMap map = MapOf(18, {3, 5});
    Open(&map);
    SettleScan();
    EXPECT_EQ(16, m_page->InternalLogoCount());
    EXPECT_EQ(Logos({0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0), Tiles());
    EXPECT_EQ(0, State(kIndicator).Of<stSliderState>().min);
    // The indicator runs from 0 to the number of the last screen, here 1.
    EXPECT_EQ(1, State(kIndicator).Of<stSliderState>().max);
    EXPECT_EQ(0, State(kIndicator).Of<stSliderState>().value);
    EXPECT_EQ(0, FramedTile());
    EXPECT_FALSE(State(kPrompt).visible);
    EXPECT_STREQ(L"Settings", m_page->GetTitleText());

    Release(kNext);
    EXPECT_EQ(1, m_page->ShownPage());
    EXPECT_EQ(Logos({17}, 14), Tiles());
    EXPECT_EQ(1, State(kIndicator).Of<stSliderState>().value);
    EXPECT_EQ(-1, FramedTile()) << "the selection stays on the first screen";
    Release(kNext);
    EXPECT_EQ(1, m_page->ShownPage());
    // The release of a page key must work just like the button's command.
    m_page->DefWindowProcW(WM_PAGE_KEY, kPrev, PAGEKEY_RELEASE);
    EXPECT_EQ(0, m_page->ShownPage());
    EXPECT_EQ(0, FramedTile());
    Release(kPrev);
    EXPECT_EQ(0, m_page->ShownPage());
}

TEST_F(LogoPageTest, an_enable_map_equal_to_the_last_one_changes_nothing_and_loads_nothing) {
    Open(nullptr);
    SettleScan();
    // Opening may load images itself, so the count is taken now and only what follows is compared.
    const int loadsAtStart = m_loader.loads;
    SimUnit::Instance().ClearCalls();
    Report(MapOf(0)); // the page starts with an all-zero map
    EXPECT_EQ(loadsAtStart, m_loader.loads);
    EXPECT_TRUE(CallsOf(Server::Logo, L"OpenLogoSkin").empty());

    Report(MapOf(4));
    EXPECT_EQ(Logos({0, 1, 2, 3}, 11), Tiles());
    const int loads = m_loader.loads;
    // The middle of the second tile, so that a later reset of the selection to position 0 would be
    // noticed.
    Touch(307 + 50, 75 + 30);
    EXPECT_EQ(1, m_page->SelectedIndex());
    Report(MapOf(4));
    EXPECT_EQ(loads, m_loader.loads);
    EXPECT_EQ(1, m_page->SelectedIndex());
    // Two reports have arrived since the calls were cleared, but only the one that changed the map
    // may open the skin.
    EXPECT_EQ(1u, CallsOf(Server::Logo, L"OpenLogoSkin").size());
}

TEST_F(LogoPageTest, the_saved_logo_is_selected_on_its_screen_or_else_the_first_position) {
    // index counts positions in the list, not logo ids. Without 3 and 5, id 17 is at position 15,
    // screen 1 tile 0, and id 12 at position 10. The user picture comes after the 16 internal
    // logos, at position 16, which is tile 1 of screen 1.
    struct Case {
        const char* saved;
        bool userLogo;
        int index, page, tile;
    } cases[] = {
        {"17", false, 15, 1, 0},  // an enabled id on the second screen
        {"3", false, 0, 0, 0},    // an id that is not enabled
        {"104", true, 16, 1, 1},  // a user picture: the current user logo, first after the internal logos
        {"104", false, 0, 0, 0},  // a user picture without a current user logo
        {"12x", false, 10, 0, 10} // leading digits: id 12
    };
    const stLogoEnableMap map = MapOf(18, {3, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + (c.userLogo ? " with a user logo" : ""));
        m_device.writeFile("QMRFlash/Logo.cfg", ListFile(c.saved));
        // Takes away the picture left by an earlier case; a file that is not there is no error.
        std::filesystem::remove(m_device.fs() / "NANDFlash/DefineLogoShow.bmp");
        if (c.userLogo)
            m_device.writeFile("NANDFlash/DefineLogoShow.bmp", Bmp(800, 480, 24));
        Open(&map);
        SettleScan();
        EXPECT_EQ(c.index, m_page->SelectedIndex());
        EXPECT_EQ(c.page, m_page->ShownPage());
        EXPECT_EQ(c.tile, FramedTile());
        if (c.userLogo) {
            // The tile shows the picture from the flash itself, scaled from full size to the tile.
            EXPECT_EQ(L"thumb \\NANDFlash\\DefineLogoShow.bmp 800x480>100x60", Tiles()[1]);
        }
        Close();
    }
}

TEST_F(LogoPageTest, internal_ids_from_the_user_id_up_are_not_offered_so_a_saved_user_picture_stays_one) {
    // The unit's count, the skin and the map are all raised to 108, so the limit of 104 can only
    // come from the page. Ids 104 to 107 are dropped because 104 is the number stored for a user
    // picture.
    SimUnit::Instance().SetIntSetting("logo.internal_count", 108);
    m_loader.logoImages = 108;
    m_device.writeFile("QMRFlash/Logo.cfg", ListFile("104"));
    m_device.writeFile("NANDFlash/DefineLogoShow.png", Png(800, 480));
    const stLogoEnableMap map = MapOf(108);
    Open(&map);
    SettleScan();
    EXPECT_EQ(104, m_page->InternalLogoCount());
    EXPECT_EQ(105, m_page->TotalCount());
    EXPECT_EQ(104, m_page->SelectedIndex()) << "the current user logo, not internal logo 104";
    // Position 104 is on screen 104 / 15 = 6, as tile 104 - 90 = 14.
    EXPECT_EQ(6, m_page->ShownPage());
    EXPECT_EQ(14, FramedTile());
}

// The first tile covers x 195 to 294 and y 75 to 134: its left and top edges belong to it, 295 and
// 135 do not. On screen 1 only positions 15 to 17 are listed, so the tile at 410 gives 17, while
// those at 513 and in the second row are hidden and must not react.
TEST_F(LogoPageTest, a_touch_selects_a_listed_tile_inside_its_edges_and_sends_the_touch_key) {
    const stLogoEnableMap map = MapOf(18);
    Open(&map);
    SettleScan(); // no card pictures: 18 logos, the second screen holds three
    struct Case {
        int page, x, y, index;
    } cases[] = {
        {0, 195, 75, 0},   {0, 294, 134, 0},  {0, 295, 100, -1}, {0, 250, 135, -1}, {0, 194, 100, -1},
        {0, 715, 324, 14}, {0, 716, 300, -1}, {1, 410, 75, 17},  {1, 513, 75, -1},  {1, 195, 170, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " on screen " +
                     std::to_string(c.page));
        // Goes to the wanted screen with the page's own arrows. The selection stays as it was,
        // which is why it is read again before each touch.
        while (m_page->ShownPage() < c.page)
            Release(kNext);
        while (m_page->ShownPage() > c.page)
            Release(kPrev);
        SimUnit::Instance().ClearCalls();
        const int before = m_page->SelectedIndex();
        Touch(c.x, c.y);
        if (c.index < 0) {
            EXPECT_EQ(before, m_page->SelectedIndex());
            // A touch that hits no listed tile must not send the key either.
            EXPECT_TRUE(KeyCalls(Server::Comm).empty());
        } else {
            EXPECT_EQ(c.index, m_page->SelectedIndex());
            EXPECT_EQ(c.index % 15, FramedTile());
            EXPECT_EQ((std::vector<std::string>{"KeyDown 255", "KeyUp 255"}), KeyCalls(Server::Comm));
        }
    }
}

// Each file differs from a good picture in one respect, so a wrong entry in the list points to the
// check that let it through. Accepted are 16 and 24 bits, also with bit fields, stored bottom-up
// and complete.
TEST_F(LogoPageTest, the_scan_offers_800x480_bitmaps_under_the_cards_logo_folder_only) {
    const std::string ok = Bmp(800, 480, 24);
    m_device.writeFile("Storagecard/CarLogos/a.bmp", ok);
    m_device.writeFile("Storagecard/CarLogos/B.BMP", Bmp(800, 480, 16));
    m_device.writeFile("Storagecard/CarLogos/deep/c.bmp", ok);
    m_device.writeFile("Storagecard/CarLogos/wide.bmp", Bmp(800, 600, 24));
    m_device.writeFile("Storagecard/CarLogos/thirtytwo.bmp", Bmp(800, 480, 32));
    m_device.writeFile("Storagecard/CarLogos/topdown.bmp", Bmp(800, -480, 24));
    m_device.writeFile("Storagecard/CarLogos/picture.png", Png(800, 480));
    // Only whole pictures no larger than 800 x 480 can be.
    m_device.writeFile("Storagecard/CarLogos/headeronly.bmp", ok.substr(0, 54));
    // Cuts off 2400 bytes, exactly one row of 800 pixels at 3 bytes.
    m_device.writeFile("Storagecard/CarLogos/cut.bmp", ok.substr(0, ok.size() - 2400));
    m_device.writeFile("Storagecard/CarLogos/grown.bmp", ok.substr(0, 54));
    // Longer than the 1,152,054 bytes of a 24-bit picture of this size, although the header is
    // right.
    std::filesystem::resize_file(m_device.fs() / "Storagecard/CarLogos/grown.bmp", 2'000'000);
    m_device.writeFile("Storagecard/CarLogos/fields.bmp",
                       qmr::testing::BmpBitFieldsBytes(800, 480, 0x00FF00, qmr::testing::BitFields::Rgb565));
    m_device.writeFile("Storagecard/CarLogos/bmp.txt", ok);
    m_device.writeFile("Storagecard/CarLogos/hidden/d.bmp", ok);
    m_device.writeFile("Storagecard/CarLogos/readonly/e.bmp", ok);
    m_device.writeFile("Storagecard/outside.bmp", ok);
    const std::string longFolder(240, 'f');
    // Longer than MAX_PATH (260), so the picture must be left out.
    m_device.writeFile("Storagecard/CarLogos/" + longFolder + "/long.bmp", ok); // 272 characters
    // Both folders are hidden, but the one that is also marked as system is passed over, while the
    // read-only one is searched.
    ASSERT_TRUE(SetFileAttributesW(L"\\Storagecard\\CarLogos\\hidden",
                                   FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesW(L"\\Storagecard\\CarLogos\\readonly", FILE_ATTRIBUTE_DIRECTORY |
                                                                             FILE_ATTRIBUTE_HIDDEN |
                                                                             FILE_ATTRIBUTE_READONLY));
    m_device.writeFile("NANDFlash/DefineLogoShow.bmp", ok);

    const stLogoEnableMap map = MapOf(2);
    Open(&map);
    SettleScan();
    std::vector<std::wstring> found;
    for (const CString& path : m_page->UserLogos())
        found.push_back(static_cast<const WCHAR*>(path));
    // The flash picture must come first, so it stays out of the sort. The order of the others
    // depends on how the folders are read.
    std::sort(found.begin() + 1, found.end());
    EXPECT_EQ((std::vector<std::wstring>{
                  L"\\NANDFlash\\DefineLogoShow.bmp", L"\\Storagecard\\CarLogos\\B.BMP",
                  L"\\Storagecard\\CarLogos\\a.bmp", L"\\Storagecard\\CarLogos\\deep\\c.bmp",
                  L"\\Storagecard\\CarLogos\\fields.bmp", L"\\Storagecard\\CarLogos\\readonly\\e.bmp"}),
              found);
    // Two internal logos and six user pictures.
    EXPECT_EQ(8, m_page->TotalCount());
    // The screen was refreshed when the scan ended.
    EXPECT_EQ(L"-", Tiles()[8]);
    // Position 2 is the first after the two internal logos, the place of the current user logo.
    EXPECT_EQ(L"thumb \\NANDFlash\\DefineLogoShow.bmp 800x480>100x60", Tiles()[2]);
    EXPECT_NE(L"-", Tiles()[6]);
}

TEST_F(LogoPageTest, closing_the_page_while_the_scan_runs_stops_it_and_waits_for_it) {
    // Black 800 x 480 pictures, sparse beyond their headers.
    for (int i = 0; i < 200; ++i) {
        // Two hundred folders keep the scan busy long enough for Close to come in the middle of
        // it.
        const std::string relative = "Storagecard/CarLogos/f" + std::to_string(i) + "/logo.bmp";
        m_device.writeFile(relative, Bmp(800, 480, 24).substr(0, 54));
        // The full length of a 24-bit picture, without which the scan would refuse the file and
        // the count below would be wrong.
        std::filesystem::resize_file(m_device.fs() / relative, 54 + 800 * 480 * 3);
    }
    const stLogoEnableMap map = MapOf(2);
    Open(&map);
    Close(); // waits for the scan; a scan that went on would append to a deleted page
    Open(&map);
    SettleScan();
    // Two internal logos and all 200 pictures: the scan that was stopped must not affect the next
    // one.
    EXPECT_EQ(202, m_page->TotalCount());
}

TEST_F(LogoPageTest, ok_on_a_user_picture_writes_the_logo_and_its_copies_stores_104_and_tells_the_unit) {
    const std::string picture = Bmp(800, 480, 24);
    m_device.writeFile("Storagecard/CarLogos/mine.bmp", picture);
    m_device.writeFile("NANDFlash/DefineLogoShow.png", Png(800, 480)); // an older current user logo
    const stLogoEnableMap map = MapOf(3);
    Open(&map);
    SettleScan();
    // Three internal logos, the older user logo at position 3 and the card picture at position 4.
    ASSERT_EQ(5, m_page->TotalCount());
    Touch(616 + 10, 75 + 10); // position 4: the card picture
    ASSERT_EQ(4, m_page->SelectedIndex());
    SimUnit::Instance().ClearCalls();
    Release(kOk);

    EXPECT_EQ(picture, File("QMRFlash/$QMR$/Logo/Logo.bmp"));
    EXPECT_EQ(picture, File("NANDFlash/DefineLogo.bmp"));
    EXPECT_EQ(picture, File("NANDFlash/DefineLogoShow.bmp"));
    // The older picture has to go when the new one is stored, or there would be two current user
    // logos.
    EXPECT_EQ("<none>", File("NANDFlash/DefineLogoShow.png"));
    EXPECT_EQ(ListFile("104"), File("QMRFlash/Logo.cfg"));
    // Eleven UTF-16 units and no byte-order mark.
    EXPECT_EQ(22u, File("QMRFlash/Logo.cfg").size());
    EXPECT_EQ((std::vector<std::vector<int64_t>>{{COMM_CMD_LOGO, 104, 104}}), LogoCommands());
    ASSERT_EQ(1u, CallsOf(Server::Logo, L"ApplyLogoData").size());
    // The last argument is the size of the picture, so the whole file was handed to the unit's
    // loader.
    EXPECT_EQ((std::vector<int64_t>{1, 1, static_cast<int64_t>(picture.size())}),
              CallsOf(Server::Logo, L"ApplyLogoData")[0].args);
    EXPECT_TRUE(State(kPrompt).visible);
    EXPECT_TRUE(LeftOvers().empty());

    // Opened again, the page lists the applied picture first among the user pictures and frames it.
    Close();
    Open(&map);
    SettleScan();
    ASSERT_FALSE(m_page->UserLogos().empty());
    EXPECT_STREQ(L"\\NANDFlash\\DefineLogoShow.bmp", static_cast<const WCHAR*>(m_page->UserLogos()[0]));
    // Position 3 is the first after the three internal logos; the same picture on the card comes
    // later in the list.
    EXPECT_EQ(3, m_page->SelectedIndex());
    EXPECT_EQ(3, FramedTile());
}

TEST_F(LogoPageTest, ok_on_an_internal_logo_writes_its_data_and_stores_its_id) {
    // An existing logo, so the size checked below shows that it was replaced.
    m_device.writeFile("QMRFlash/$QMR$/Logo/Logo.bmp", "old logo");
    const stLogoEnableMap map = MapOf(18, {3, 5});
    Open(&map);
    SettleScan();
    // The enabled ids are 0, 1, 2, 4, 6 and so on, which makes position 4 id 6. The id is what
    // gets stored and sent, not the position.
    Touch(616, 75); // position 4: logo id 6
    Release(kOk);
    // A 54-byte header and 800 x 480 pixels at 3 bytes: 1,152,054 bytes.
    EXPECT_EQ(54u + 800u * 480u * 3u, File("QMRFlash/$QMR$/Logo/Logo.bmp").size());
    // The copies on the flash belong to user pictures; an internal logo must not create one.
    EXPECT_EQ("<none>", File("NANDFlash/DefineLogo.bmp"));
    EXPECT_EQ(ListFile("6"), File("QMRFlash/Logo.cfg"));
    EXPECT_EQ((std::vector<std::vector<int64_t>>{{COMM_CMD_LOGO, 6, 6}}), LogoCommands());
    EXPECT_TRUE(LeftOvers().empty());
}

// The second OK at 2 s restarts the three seconds, so the prompt ends at 5 s: still there at 4 s,
// gone at 5.1 s.
TEST_F(LogoPageTest, the_prompt_stays_three_seconds_after_the_last_ok_and_a_touch_on_it_hides_it) {
    const stLogoEnableMap map = MapOf(4);
    Open(&map);
    SettleScan();
    Release(kOk);
    EXPECT_TRUE(State(kPrompt).visible);
    qmr::RunFor(2000);
    Release(kOk);
    qmr::RunFor(2000);
    EXPECT_TRUE(State(kPrompt).visible) << "4 s after the first OK, 2 s after the second";
    qmr::RunFor(1100);
    EXPECT_FALSE(State(kPrompt).visible);
    // An OK counts even while the prompt of the last one is still up.
    EXPECT_EQ(2u, LogoCommands().size());

    Release(kOk);
    m_page->DefWindowProcW(WM_PAGE_KEY, kPrompt, PAGEKEY_RELEASE);
    EXPECT_FALSE(State(kPrompt).visible);
    // Runs past the end of the old delay, to show that what is left of it does not bring the
    // prompt back.
    qmr::RunFor(3100);
    EXPECT_FALSE(State(kPrompt).visible);
}

TEST_F(LogoPageTest, a_failed_load_or_write_or_an_unlisted_position_changes_nothing) {
    const std::string oldCfg = ListFile("2");
    // arrange runs when the picture has already been listed and selected, so each failure meets
    // the OK itself and not the scan.
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"the volume is full",
         [] { qmr::SetFreeSpaceOverride(1'000'000); }}, // the picture is 1,152,054 bytes
        {"the logo folder is a file",
         [this] {
             // The folder is removed first, because a file cannot take its name while it exists.
             std::filesystem::remove_all(m_device.fs() / "QMRFlash/$QMR$/Logo");
             m_device.writeFile("QMRFlash/$QMR$/Logo", "not a folder");
         }},
        {"the picture left the card",
         [this] { std::filesystem::remove(m_device.fs() / "Storagecard/CarLogos/mine.bmp"); }},
        // The loader hands over what the file holds now: only a whole picture replaces the logo.
        {"the picture now holds only its header",
         [this] { m_device.writeFile("Storagecard/CarLogos/mine.bmp", Bmp(800, 480, 24).substr(0, 54)); }},
        {"the picture was cut short",
         [this] {
             m_device.writeFile("Storagecard/CarLogos/mine.bmp", Bmp(800, 480, 24).substr(0, 500000));
         }},
        {"the picture grew past an 800x480 one",
         [this] {
             std::filesystem::resize_file(m_device.fs() / "Storagecard/CarLogos/mine.bmp", 2'000'000);
         }},
    };
    const stLogoEnableMap map = MapOf(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back all that an earlier case may have changed. remove_all also clears the file
        // that one case leaves in the folder's place.
        std::filesystem::remove_all(m_device.fs() / "QMRFlash/$QMR$/Logo");
        m_device.writeFile("QMRFlash/$QMR$/Logo/Logo.bmp", "old logo");
        m_device.writeFile("NANDFlash/DefineLogo.bmp", "old copy");
        std::filesystem::remove(m_device.fs() / "NANDFlash/DefineLogoShow.bmp");
        m_device.writeFile("QMRFlash/Logo.cfg", oldCfg);
        m_device.writeFile("Storagecard/CarLogos/mine.bmp", Bmp(800, 480, 24));
        Open(&map);
        SettleScan();
        Touch(513, 75); // position 3: the card picture
        ASSERT_EQ(3, m_page->SelectedIndex());
        c.arrange();
        SimUnit::Instance().ClearCalls();
        Release(kOk);
        qmr::ClearFreeSpaceOverride();
        // That case has no logo file left to compare, since arrange removed the folder with it.
        if (std::string(c.what) != "the logo folder is a file") {
            EXPECT_EQ("old logo", File("QMRFlash/$QMR$/Logo/Logo.bmp"));
        }
        // Copies, stored number and unit must all stay as they were: a failure at the logo itself
        // must stop the steps that follow.
        EXPECT_EQ("old copy", File("NANDFlash/DefineLogo.bmp"));
        EXPECT_EQ("<none>", File("NANDFlash/DefineLogoShow.bmp"));
        EXPECT_EQ(oldCfg, File("QMRFlash/Logo.cfg"));
        EXPECT_TRUE(LogoCommands().empty());
        EXPECT_TRUE(CallsOf(Server::Logo, L"ApplyLogoData").empty());
        EXPECT_FALSE(State(kPrompt).visible);
        EXPECT_TRUE(LeftOvers().empty());
        Close();
    }

    // A user picture saved and found on the flash after the scan had ended: framed, but not listed.
    std::filesystem::remove_all(m_device.fs() / "QMRFlash/$QMR$/Logo");
    std::filesystem::remove(m_device.fs() / "Storagecard/CarLogos/mine.bmp");
    // Without a map and without pictures the scan ends with an empty list. The picture saved
    // afterwards is found when the map arrives, but it is not in the list.
    Open(nullptr);
    SettleScan();
    m_device.writeFile("QMRFlash/Logo.cfg", ListFile("104"));
    m_device.writeFile("NANDFlash/DefineLogoShow.bmp", Bmp(800, 480, 24));
    Report(map);
    ASSERT_EQ(3, m_page->SelectedIndex());
    // Positions 0 to 2 exist, so the selected 3 is one past the end. OK must check this before it
    // uses the position.
    ASSERT_EQ(3, m_page->TotalCount());
    EXPECT_EQ(3, FramedTile());
    SimUnit::Instance().ClearCalls();
    Release(kOk);
    EXPECT_EQ("<none>", File("QMRFlash/$QMR$/Logo/Logo.bmp"));
    EXPECT_EQ(ListFile("104"), File("QMRFlash/Logo.cfg"));
    EXPECT_TRUE(LogoCommands().empty());
    // The loader must not even be asked for data.
    EXPECT_TRUE(CallsOf(Server::Logo, L"LoadLogoData").empty());
    EXPECT_FALSE(State(kPrompt).visible);
}

TEST_F(LogoPageTest, without_the_logo_loader_the_tiles_come_from_the_scan_and_ok_does_nothing) {
    std::filesystem::remove(m_device.fs() / "Windows/InternalLogoLoad.dll");
    const stLogoEnableMap map = MapOf(4);
    Open(&map);
    // Checked before the scan has settled: the count follows from the map and needs neither the
    // scan nor the logo loader.
    EXPECT_EQ(4, m_page->InternalLogoCount());
    SettleScan();
    EXPECT_EQ(Logos({0, 1, 2, 3}, 11), Tiles());
    Touch(307, 75);
    SimUnit::Instance().ClearCalls();
    Release(kOk);
    // There was no logo and no stored number before, so either file would show that OK had started
    // to write.
    EXPECT_EQ("<none>", File("QMRFlash/$QMR$/Logo/Logo.bmp"));
    EXPECT_EQ("<none>", File("QMRFlash/Logo.cfg"));
    EXPECT_TRUE(LogoCommands().empty());
    EXPECT_FALSE(State(kPrompt).visible);
}
