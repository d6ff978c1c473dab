// Host: page loading and hand-ins, the loop turn, menu keys to switches, touch routing and the dump.
#include "qmr/host/Host.h"

#include "CHostDialer.h"
#include "CHostImageLoader.h"
#include "CHostProcessor.h"
#include "CHostStorageCard.h"
#include "CHostHeadBand.h"
#include "CHostWallpaper.h"
#include "DumpItems.h"
#include "HostJson.h"
#include "ServerSetup.h"

#include <QMRShellMsg.h>
#include <parsers/QMRParserEvent.h>
#include <qmr/clock.h>
#include <qmr/frame/LayoutReader.h>
#include <qmr/frame/LivePages.h>
#include <qmr/debuglog.h>
#include <qmr/text.h>
#include <qmr/unit/SimUnit.h>
#include <qmr/window.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

namespace qmr::host {

namespace {
constexpr const WCHAR* kHostClass = L"QmrHostWindow";
constexpr const WCHAR* kPageClass = L"QmrPageWindow";
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
// Pages 17 and 255 get special handling throughout: 17 takes the sub-page switches and closes
// itself, 255 lies on top and is asked first about touches. DisplayLists compares with the same
// two numbers written out, so change them together.
constexpr int kSettingsPage = 17;
constexpr int kTipPage = 255;
constexpr UINT_PTR kGpsTimer = 0x6B5;

typedef int (*PFN_QUERYPAGEID)(int*);
typedef int (*PFN_CREATEPAGE)(CQMRPage**, int);

// Gives null when the module has no such export. The cast is unchecked, so Fn must match the
// exported function's real signature.
template <class Fn> Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

// A bare name is also looked for in \Windows; a path with a separator is taken as it stands.
bool OnDevice(const std::wstring& file) {
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    return file.find_first_of(L"\\/") == std::wstring::npos &&
           GetFileAttributesW((L"\\Windows\\" + file).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Why LoadLibraryW refused a file, in words, with the loader's own reason when it logged one after `logged`.
std::string LoadFailure(const std::wstring& file, DWORD error, size_t logged) {
    std::string words;
    switch (error) {
    case ERROR_MOD_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        // The loader gives the same codes for a missing file and for a missing dependency. Whether
        // the file itself can be found tells the two apart.
        if (!OnDevice(file)) {
            words =
                "no such file on the device (a unit path such as \\Windows\\OptionDeck.dll, or a bare name "
                "found in \\Windows)";
            if (file.find(L'/') != std::wstring::npos)
                words += "; host paths are not unit paths";
        } else {
            words = "a library it needs is missing";
        }
        break;
    case ERROR_BAD_FORMAT:
        words = "not a library this machine can load";
        break;
    case ERROR_PROC_NOT_FOUND:
        words = "a function it imports is missing";
        break;
    case ERROR_ACCESS_DENIED:
        words = "the path leaves the device (.. or a link)";
        break;
    case ERROR_INVALID_NAME:
        words = "not a valid unit file name";
        break;
    default:
        words = "error " + std::to_string(error);
    }
    // The search begins at index logged, the log's length before the load, so reasons from earlier
    // loads are not picked up. The first matching line is used.
    const std::vector<std::wstring> lines = qmr::debuglog::Entries();
    const std::wstring loader = L"LoadLibraryW: ";
    for (size_t i = logged; i < lines.size(); ++i) {
        // rfind with position 0 tests just the start of the line, which makes it a prefix check.
        if (lines[i].rfind(loader, 0) != 0)
            continue;
        std::wstring detail = lines[i].substr(loader.size());
        while (!detail.empty() && (detail.back() == L'\n' || detail.back() == L'\r'))
            detail.pop_back();
        words += " (" + qmr::Utf8FromWide(detail) + ")";
        break;
    }
    return words;
}

} // namespace

// Indexed by the number of unit::Server, so the order here must follow that enumeration, with an
// entry for every value below unit::kServerCount. Numbers outside the range give "?".
std::string ServerFileStem(int server) {
    static const char* const stems[] = {
        "QMRSettingParse", "QMRCommParser",   "QMRSetAudioParser", "QMRBluetoothParser", "QMRFSettingParse",
        "QMRWifiInfo",     "QMRDVDNEWParser", "QMRDvdVirtParser",  "QMRRadioParser",     "QMRSatRadioParser",
        "QMRIpodParser",   "CDCParser",       "InternalLogoLoad"};
    if (server < 0 || server >= unit::kServerCount)
        return "?";
    return stems[server];
}

// Accepts either the file stem or the unit's own server name, in any case and with or without
// ".dll". "qmrwifiinfo.DLL" becomes "qmrwifiinfo" and matches index 5. server is left alone when
// nothing matches.
bool ServerFromName(const std::string& name, int& server) {
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string want = lower(name);
    // The length test keeps a name that is just ".dll" from being cut down to nothing.
    if (want.size() > 4 && want.compare(want.size() - 4, 4, ".dll") == 0)
        want.resize(want.size() - 4);
    for (int i = 0; i < unit::kServerCount; ++i) {
        if (lower(ServerFileStem(i)) == want ||
            lower(qmr::Utf8FromWide(unit::ServerName(static_cast<unit::Server>(i)))) == want) {
            server = i;
            return true;
        }
    }
    return false;
}

Host::Host() = default;

Host::~Host() {
    // Stop copes with a host that was not started or is already stopped, so an explicit Stop
    // before destruction does no harm.
    Stop();
}

IQMRProcessor* Host::Processor() const {
    return m_processor.get();
}

bool Host::Start(std::string& error) {
    // A second call does nothing, which lets LoadPage start the host on demand.
    if (m_started)
        return true;
    // The result is remembered because each successful CoInitializeEx, also one that finds COM
    // already initialized, needs one CoUninitialize, while a failed one must have none.
    m_comInit = SUCCEEDED(CoInitializeEx(nullptr, 0));
    CHostStorageCard::InsertAll();
    RegisterDeviceServers();
    unit::SimUnit::Instance().SetClock([] { return qmr::clock::Now(); });

    // Window classes belong to the process, not to one Host. The static flag keeps a second Start
    // or a second Host from registering them again, which would fail.
    static bool classes = false;
    if (!classes) {
        WNDCLASSW host = {};
        host.lpfnWndProc = &Host::HostWndProc;
        host.lpszClassName = kHostClass;
        WNDCLASSW page = {};
        page.lpfnWndProc = &Host::PageWndProc;
        page.lpszClassName = kPageClass;
        if (RegisterClassW(&host) == 0 || RegisterClassW(&page) == 0) {
            error = "cannot register the host's window classes";
            return false;
        }
        classes = true;
    }
    m_hostWnd = CreateWindowExW(0, kHostClass, L"QmrHost", WS_POPUP, 0, 0, kScreenWidth, kScreenHeight,
                                nullptr, nullptr, nullptr, nullptr);
    if (m_hostWnd == nullptr) {
        error = "cannot make the host window";
        return false;
    }
    // The window procedure finds its Host through this pointer. Messages sent while the window is
    // being created come before it is set and get default handling.
    SetWindowLongPtrW(m_hostWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    HRESULT hr = CoCreateInstance(CLSID_QMRCommParser, nullptr, CLSCTX_INPROC_SERVER, IID_IQMRCommParser,
                                  reinterpret_cast<void**>(&m_commParser));
    // A missing parser does not stop the start. m_commParser stays null, and LoadPage and Stop
    // test it before use.
    if (FAILED(hr)) {
        m_commParser = nullptr;
        OutputDebugStringW(L"[host] no common parser (QMRCommParser.dll not registered); pages get none\r\n");
    }
    m_processor = std::make_unique<CHostProcessor>();
    m_wallpaper = std::make_unique<CHostWallpaper>();
    m_wallpaper->Reload();
    m_headBand = std::make_unique<CHostHeadBand>();
    // The change comes inside the language page's own call: the pages reload on the next turn.
    m_processor->SetLanguageChangedHandler([this] { PostMessageW(m_hostWnd, WM_QMRHOST_LANGUAGE, 0, 0); });
    // The dialer is optional: if its window cannot be made the object is dropped, and Dump then
    // reports it as having no window.
    if (m_dialerWanted) {
        m_dialer = std::make_unique<CHostDialer>();
        if (!m_dialer->Open()) {
            OutputDebugStringW(L"[host] cannot make the dialer's window; pages find none\r\n");
            m_dialer.reset();
        }
    }
    // The lambda holds this, so the subscription must end before the Host does; Stop uses the
    // token for that.
    m_menuToken = unit::SimUnit::Instance().SubscribeMenuKeys(
        [this](UINT key, UINT subPage) { OnMenuKey(key, subPage); });
    SetTimer(m_hostWnd, kGpsTimer, kGpsReportMs, nullptr);
    m_started = true;
    return true;
}

void Host::ReportGps() {
    // Searching or with a fix: the monitor tells the receiver's state either way.
    if (m_processor == nullptr)
        return;
    // Only reports that Inject accepts are counted, so the dump's number may be lower than the
    // number of timer ticks.
    if (unit::SimUnit::Instance().Inject(unit::Server::Setting,
                                         unit::Report::GpsMonitor(m_processor->Gps().MonitorTexts())))
        ++m_gpsReports;
}

// Sends a report at once instead of leaving the new position to the next timer tick. Before Start
// there is no processor and the fix is dropped.
void Host::GpsFix(double latitude, double longitude, double speed) {
    if (m_processor == nullptr)
        return;
    m_processor->Gps().SetPosition(latitude, longitude, speed);
    ReportGps();
}

void Host::OnMenuKey(UINT key, UINT subPage) {
    // Runs inside the parser's KeyUp, inside the page the switch may delete: switch on the next turn.
    PostMessageW(m_hostWnd, WM_QMRHOST_SWITCH, subPage, key);
}

// Lists run from the bottom layer up: wallpaper, head band, page 17, the other pages, then page
// 255. The pointers lead into objects the Host owns, so they must not be kept across Stop.
std::vector<const std::vector<IQMRCtrlBase*>*> Host::DisplayLists() const {
    std::vector<const std::vector<IQMRCtrlBase*>*> lists;
    if (m_wallpaper != nullptr)
        lists.push_back(&m_wallpaper->DisplayList());
    if (m_headBand != nullptr) {
        m_headBand->Update(); // the title of whatever page is now in front
        lists.push_back(&m_headBand->DisplayList());
    }
    // One pass for each rank. m_pages cannot be used in its own order, because it holds the tip
    // page first while that page's list must come last.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& p : m_pages) {
            int rank = p->pageId == 17 ? 0 : (p->pageId == 255 ? 2 : 1);
            if (rank == pass && p->loader != nullptr)
                lists.push_back(&p->loader->DisplayList());
        }
    return lists;
}

HostWallpaper Host::Wallpaper() const {
    return m_wallpaper != nullptr ? m_wallpaper->State() : HostWallpaper();
}

HostedPage* Host::Find(int pageId) {
    for (auto& p : m_pages)
        if (p->pageId == pageId)
            return p.get();
    return nullptr;
}

// Stop takes a page's record out of m_pages before closing it, so from then on its window finds no
// page here and gets default handling.
HostedPage* Host::PageOfWindow(HWND wnd) {
    for (auto& p : m_pages)
        if (p->wnd == wnd)
            return p.get();
    return nullptr;
}

// Checks the plug-in step by step, and each refusal frees the library again. Once the page object
// exists, its record and window are made, then the page gets its interfaces, is initialized and
// shown.
bool Host::LoadPage(const std::wstring& file, std::string& error) {
    if (!m_started && !Start(error))
        return false;
    std::string name = qmr::Utf8FromWide(file);
    // Taken before the load, so that LoadFailure can tell this load's log lines from older ones.
    const size_t logged = qmr::debuglog::Entries().size();
    HMODULE module = LoadLibraryW(file.c_str());
    if (module == nullptr) {
        DWORD why = GetLastError();
        error = "cannot load page plug-in " + name + ": " + LoadFailure(file, why, logged);
        return false;
    }
    auto queryPageId = Export<PFN_QUERYPAGEID>(module, "QueryPageId");
    auto createPage = Export<PFN_CREATEPAGE>(module, "CreatePage");
    if (queryPageId == nullptr || createPage == nullptr) {
        FreeLibrary(module);
        error = name + " is not a page plug-in (no QueryPageId/CreatePage)";
        return false;
    }
    // Starting from -1 also catches a QueryPageId that reports success without writing an id.
    int id = -1;
    if (queryPageId(&id) != 0 || id < 0) {
        FreeLibrary(module);
        error = name + ": QueryPageId failed";
        return false;
    }
    // Ids must be unique, as Find gives the first match. If the same library is already in use,
    // FreeLibrary here just takes back the reference this load added.
    if (Find(id) != nullptr) {
        FreeLibrary(module);
        error = name + ": page " + std::to_string(id) + " is loaded already";
        return false;
    }
    CQMRPage* page = nullptr;
    // Both 0 and 255 count as success, but only together with a page pointer. The result is kept
    // in the record.
    int made = createPage(&page, 0);
    if (page == nullptr || (made != 0 && made != 255)) {
        FreeLibrary(module);
        error = name + ": CreatePage gave no page (result " + std::to_string(made) + ")";
        return false;
    }

    auto hosted = std::make_unique<HostedPage>();
    hosted->pageId = id;
    hosted->file = file;
    hosted->module = module;
    hosted->page = page;
    hosted->createResult = made;
    // This reference belongs to the record; Stop gives it back after the page is gone.
    hosted->loader = new CHostImageLoader();
    DWORD exStyle = id == kTipPage ? WS_EX_TOPMOST : 0;
    hosted->wnd = CreateWindowExW(exStyle, kPageClass, file.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                  kScreenWidth, kScreenHeight, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(hosted->wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The raw pointer stays good when m_pages grows or shifts, since the vector moves the
    // unique_ptrs and not the records. The page gets it as its callback context.
    HostedPage* record = hosted.get();
    // The tip page lies over every other page: keep it first.
    if (id == kTipPage)
        m_pages.insert(m_pages.begin(), std::move(hosted));
    else
        m_pages.push_back(std::move(hosted));

    // Callback, window and interfaces before anything else: pages copy them when they are made.
    page->SetCallBackFunAndHWnd(&Host::CtrlCallBack, record, record->wnd);
    page->AddInterfacePointer(static_cast<IQMRImageLoader*>(record->loader), QMR_IFKIND_IMAGELOADER);
    if (m_commParser != nullptr)
        page->AddInterfacePointer(m_commParser, QMR_IFKIND_COMMPARSER);
    page->AddInterfacePointer(static_cast<IQMRProcessor*>(m_processor.get()), QMR_IFKIND_PROCESSOR);

    // The settings page is also registered for the parser's events. It is remembered in
    // m_containerRegistered only if that succeeded, so Stop undoes just what was done.
    if (id == kSettingsPage && m_commParser != nullptr) {
        IQMRParserEvent* events = nullptr;
        if (SUCCEEDED(m_commParser->QueryInterface(IID_IQMRParserEvent, reinterpret_cast<void**>(&events)))) {
            if (SUCCEEDED(events->RegisterEventCallBack(0, &CQMRPage::OnMcuEventCallBack, page)))
                m_containerRegistered = page;
            events->Release();
        }
    }
    // InitPage comes after the record, window and interfaces are in place, so calls the page makes
    // back into the host find them.
    page->InitPage();
    page->ShowPage(1);
    qmr::debuglog::Write(L"[host] page " + std::to_wstring(id) + L" loaded from " + file + L"\r\n");
    return true;
}

// Takes everything down in dependency order: touch, pages with their libraries, parser and host
// window, then the objects pages were given, and COM last.
void Host::Stop() {
    if (m_hostWnd != nullptr)
        KillTimer(m_hostWnd, kGpsTimer);
    // Gives up the reference taken in PressCtrl. The touch is dropped without a release event,
    // since the pages are about to go.
    if (m_touchCtrl != nullptr) {
        m_touchCtrl->Release();
        m_touchCtrl = nullptr;
    }
    m_touch = Touch::None;
    m_touchPage = nullptr;
    // Pages go in the reverse order of their loading (the tip page, loaded first or not, lies first).
    while (!m_pages.empty()) {
        // The record leaves m_pages first but lives on in this local until the end of the turn, so
        // a control callback during closing still has a valid context.
        std::unique_ptr<HostedPage> hosted = std::move(m_pages.back());
        m_pages.pop_back();
        // Unregistering must come before the page is deleted, or the parser would keep a callback
        // with a pointer to a dead page.
        if (hosted->page == m_containerRegistered && m_commParser != nullptr) {
            IQMRParserEvent* events = nullptr;
            if (SUCCEEDED(
                    m_commParser->QueryInterface(IID_IQMRParserEvent, reinterpret_cast<void**>(&events)))) {
                events->UnregisterEventCallBack(0, &CQMRPage::OnMcuEventCallBack, hosted->page);
                events->Release();
            }
            m_containerRegistered = nullptr;
        }
        // The settings container deletes itself in ClosePage; other pages go through their destructor.
        if (hosted->pageId == kSettingsPage)
            hosted->page->ClosePage();
        else
            delete hosted->page;
        // CtrlCallBack tests this pointer, so events that arrive after the page is gone are
        // ignored.
        hosted->page = nullptr;
        Turn(); // reports and posts the closing caused go now, while the library is still there
        if (hosted->wnd != nullptr)
            DestroyWindow(hosted->wnd);
        hosted->loader->ReleaseControls();
        hosted->loader->Release();
        // The library goes last because the code of the page and its window work lives in it;
        // unloading it earlier would leave calls into unmapped code.
        FreeLibrary(hosted->module);
    }
    // The rest undoes Start, so a host that did not finish starting leaves here.
    if (!m_started)
        return;
    unit::SimUnit::Instance().UnsubscribeMenuKeys(m_menuToken);
    m_dialer.reset();
    if (m_commParser != nullptr) {
        m_commParser->Release();
        m_commParser = nullptr;
    }
    if (m_hostWnd != nullptr) {
        DestroyWindow(m_hostWnd);
        m_hostWnd = nullptr;
    }
    // One more turn delivers what the teardown posted while the processor, wallpaper and head band
    // still exist.
    Turn();
    m_processor.reset();
    m_wallpaper.reset();
    m_headBand.reset();
    CHostStorageCard::InsertAll();
    // Comes after the parser's Release above, since COM objects must not be used once COM is shut
    // down.
    if (m_comInit)
        CoUninitialize();
    m_comInit = false;
    m_started = false;
}

// Records the switch, then passes it to page 17. Without that page nothing is recorded and error
// says why.
bool Host::Switch(UINT subPage, std::string& error) {
    HostedPage* settings = Find(kSettingsPage);
    if (settings == nullptr || settings->page == nullptr) {
        error = "no settings page (17) is loaded";
        return false;
    }
    // The history is bounded: the oldest entry makes room and is counted as left out. m_subPage
    // holds the latest switch apart from the list.
    if (m_switches.size() >= kMaxSwitches) {
        m_switches.erase(m_switches.begin());
        ++m_switchesLeftOut;
    }
    m_switches.push_back(subPage);
    m_subPage = subPage;
    settings->page->SwitchSubPage(subPage);
    return true;
}

// True when the settings page draws at least one control that does not belong to the menu
// sub-page, so the menu by itself does not count.
bool Host::SubPageShown() const {
    for (const auto& p : m_pages) {
        if (p->pageId != kSettingsPage)
            continue;
        for (IQMRCtrlBase* ctrl : p->loader->DisplayList()) {
            const stCtrlState* s = ctrl->GetCtrlState();
            if (s->visible && s->attached && s->pageShown && s->subPageId != kMenuSubPage)
                return true;
        }
    }
    return false;
}

// Pump runs before the messages in each round, so what the reports post is handled in the same
// round. The limit of 64 rounds ends the turn even if a message keeps posting itself again.
void Host::Turn() {
    // Until nothing more happens: the unit's reports, then messages and timers, which may post more.
    for (int round = 0; round < 64; ++round) {
        unit::SimUnit::Instance().Pump();
        if (qmr::PumpMessages() == 0)
            break;
    }
}

// Works on the virtual clock and returns false at once on a real one. A wait of 130 ms runs as
// steps of 50, 50 and 30, with a Turn after each and one before the first.
bool Host::Wait(uint64_t ms) {
    if (!qmr::clock::IsVirtual())
        return false;
    Turn();
    constexpr uint64_t kStep = 50; // the unit's own reports are pumped at least this often
    while (ms > 0) {
        uint64_t step = std::min(ms, kStep);
        qmr::RunFor(step);
        Turn();
        ms -= step;
    }
    return true;
}

// The counterpart of Wait in real time: true once no message has been handled for kSettleQuietMs,
// false if ms runs out first. steady_clock keeps clock adjustments from changing either span.
bool Host::Settle(uint64_t ms) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto lastWork = start;
    for (;;) {
        unit::SimUnit::Instance().Pump();
        int handled = qmr::PumpMessages();
        auto now = Clock::now();
        // Handled messages start the quiet span afresh. Quiet is tested before the time limit, so
        // if both are reached in the same round the answer is true.
        if (handled > 0)
            lastWork = now;
        else if (now - lastWork >= std::chrono::milliseconds(kSettleQuietMs))
            return true;
        if (now - start >= std::chrono::milliseconds(ms))
            return false;
        // A short sleep keeps the loop from using a whole processor while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// An empty folder name stands for the default card. The Turn runs whether or not the removal
// worked, so notifications it caused reach the pages before the call returns.
bool Host::CardOut(const std::wstring& folder, std::string& error) {
    bool ok = CHostStorageCard::Remove(folder.empty() ? CHostStorageCard::DefaultFolder() : folder, error);
    Turn();
    return ok;
}

bool Host::CardIn(const std::wstring& folder, std::string& error) {
    bool ok = CHostStorageCard::Insert(folder.empty() ? CHostStorageCard::DefaultFolder() : folder, error);
    Turn();
    return ok;
}

// Just notes the path; the file is read when Dump runs. Repeats are skipped by exact comparison,
// so two spellings of one path give two entries.
void Host::DumpFile(const std::wstring& unitPath) {
    if (std::find(m_dumpFiles.begin(), m_dumpFiles.end(), unitPath) == m_dumpFiles.end())
        m_dumpFiles.push_back(unitPath);
}

// The root is checked now so that a mistyped name is reported to the caller. Whether the key
// exists is found out at dump time.
bool Host::DumpKey(const std::wstring& key, std::string& error) {
    HKEY root = nullptr;
    std::wstring subKey;
    if (!SplitRegistryKey(key, root, subKey)) {
        error = "unknown registry root in '" + qmr::Utf8FromWide(key) +
                "' (HKLM, HKCU, HKCR, HKU or their long names)";
        return false;
    }
    if (std::find(m_dumpKeys.begin(), m_dumpKeys.end(), key) == m_dumpKeys.end())
        m_dumpKeys.push_back(key);
    return true;
}

LRESULT CALLBACK Host::HostWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Host*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self != nullptr) {
        // The second half of OnMenuKey: wParam carries the sub-page and lParam the key, which is
        // used for the log alone. A posted message has no caller to tell, so a failed switch goes
        // to the log.
        if (msg == WM_QMRHOST_SWITCH) {
            std::string error;
            if (!self->Switch(static_cast<UINT>(wParam), error))
                qmr::debuglog::Write(L"[host] menu key " + std::to_wstring(lParam) + L": " +
                                     qmr::WideFromUtf8(error) + L"\r\n");
            return 0;
        }
        if (msg == WM_TIMER && wParam == kGpsTimer) {
            self->ReportGps();
            return 0;
        }
        if (msg == WM_QMRHOST_LANGUAGE) {
            // Runs from the message loop, after the language page's own call has returned, so
            // reloading the pages does not pull it from under itself.
            qmr::frame::ApplyLanguageToLivePages();
            return 0;
        }
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK Host::PageWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Host*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    HostedPage* hosted = self != nullptr ? self->PageOfWindow(wnd) : nullptr;
    // Covers the time before LoadPage ties the window to its record and the time after Stop has
    // taken the record away.
    if (hosted == nullptr || hosted->page == nullptr)
        return DefWindowProcW(wnd, msg, wParam, lParam);
    if (msg == WM_TIP_REFRESH) {
        ++hosted->tipRefreshes;
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    }
    if (msg == WM_PAINT) {
        // Nothing is drawn yet: take the area so the window does not keep asking.
        RECT area;
        qmr::TakeUpdateRect(wnd, &area);
        return 0;
    }
    // A page stored new wallpaper values; the page may want the message as well.
    if (msg == WM_WALLPAPER_CHANGED && self->m_wallpaper != nullptr)
        self->m_wallpaper->Changed();
    // Page timers on the window, host commands and posted notifications go to the page.
    if (msg == WM_TIMER || msg >= WM_USER)
        return hosted->page->WindowProc(msg, wParam, lParam);
    // Other system messages do not reach the page; touches come to it through TouchDown, TouchMove
    // and TouchUp.
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

// The context is the record LoadPage passed to SetCallBackFunAndHWnd, so the event goes to the
// page that owns the control without a search.
void Host::CtrlCallBack(IQMRCtrlBase* ctrl, GUID, UINT event, void* context, UINT value) {
    auto* hosted = static_cast<HostedPage*>(context);
    if (hosted != nullptr && hosted->page != nullptr)
        hosted->page->OnCtrlEvent(ctrl, event, value);
}

// Walks the display list from its end, because later controls lie over earlier ones and the
// topmost hit should win.
IQMRCtrlBase* Host::CtrlAt(const HostedPage& page, POINT pt) const {
    const auto& list = page.loader->DisplayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->GetCtrlState()->pageShown && (*it)->HitTest(pt))
            return *it;
    return nullptr;
}

// Searches page by page in the order of m_pages, which holds the tip page first, so its control
// wins if two shown controls share an id.
IQMRCtrlBase* Host::ShownCtrl(UINT id) const {
    for (const auto& p : m_pages) {
        const auto& list = p->loader->DisplayList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const stCtrlState* s = (*it)->GetCtrlState();
            if (s->id == id && s->visible && s->attached && s->pageShown)
                return *it;
        }
    }
    return nullptr;
}

// Tells whether the control under the finger took the hold; without a held control the answer is
// false.
bool Host::HoldTick() {
    if (m_touchCtrl == nullptr)
        return false;
    return m_touchCtrl->OnTouchHold() != FALSE;
}

void Host::PressCtrl(HostedPage& page, POINT pt) {
    IQMRCtrlBase* ctrl = CtrlAt(page, pt);
    if (ctrl == nullptr)
        return;
    ctrl->AddRef(); // stays valid if its page deletes it while the finger is down
    // Set before OnTouchDown, so that anything the call sets off already finds the control held.
    // If no control is hit, the member stays null and the page alone follows the touch.
    m_touchCtrl = ctrl;
    ctrl->OnTouchDown(pt);
}

void Host::TouchDown(POINT pt) {
    if (m_touch != Touch::None)
        TouchUp(pt); // a second finger down without an up: end the first touch there
    // The tip page stands first and is asked first; if it declines, the first other page takes the
    // touch. With no page to take it, m_touch stays None and later moves are ignored.
    for (auto& p : m_pages) {
        if (p->pageId == kTipPage) {
            // The tip page answers 0 for a touch in one of its tips: its control under the finger gets it.
            if (p->page->OnLButtonDown(0, pt) == 0) {
                m_touch = Touch::Tip;
                m_touchPage = p.get();
                PressCtrl(*p, pt);
                return;
            }
            continue;
        }
        // Here the control hears of the touch before the page, while on the tip page it is the
        // page that decides first.
        m_touch = Touch::Page;
        m_touchPage = p.get();
        PressCtrl(*p, pt);
        p->page->OnLButtonDown(0, pt);
        return;
    }
}

void Host::TouchMove(POINT pt) {
    if (m_touch == Touch::None || m_touchPage == nullptr)
        return;
    if (m_touchCtrl != nullptr)
        m_touchCtrl->OnTouchMove(pt);
    m_touchPage->page->OnMouseMove(0, pt);
}

void Host::TouchUp(POINT pt) {
    if (m_touch == Touch::None || m_touchPage == nullptr)
        return;
    // The state is copied and cleared before any call out, since the release may run a page's code
    // that starts another touch or closes something, and it must not find the old touch still
    // active.
    HostedPage* page = m_touchPage;
    IQMRCtrlBase* ctrl = m_touchCtrl;
    m_touch = Touch::None;
    m_touchPage = nullptr;
    m_touchCtrl = nullptr;
    if (ctrl != nullptr) {
        ctrl->OnTouchUp(pt);
        // Balances the AddRef in PressCtrl, and may be the last reference if the page deleted the
        // control meanwhile.
        ctrl->Release();
    }
    // The page may be gone if the release closed it (a tip withdrawn keeps its page).
    if (page->page != nullptr)
        page->page->OnLButtonUp(0, pt);
}

bool Host::TipCommand(const stTipCommand& command, std::string& error) {
    HostedPage* tip = Find(kTipPage);
    if (tip == nullptr) {
        error = "no tip page (255) is loaded";
        return false;
    }
    // The message parameter is not const, so the page gets a copy and the caller's command stays
    // as it was. SendMessageW returns after the page has handled it, so a local copy lives long
    // enough.
    stTipCommand copy = command;
    // wParam 1: the command covers all three slots (0 would only rebuild the current one).
    SendMessageW(tip->wnd, WM_TIP_COMMAND, 1, reinterpret_cast<LPARAM>(&copy));
    return true;
}

bool Host::IconBar(bool on, std::string& error) {
    HostedPage* tip = Find(kTipPage);
    if (tip == nullptr) {
        error = "no tip page (255) is loaded";
        return false;
    }
    // The sense is reversed in the message: lParam 0 switches the bar on, 1 switches it off.
    SendMessageW(tip->wnd, WM_ICONBAR_SWITCH, 0, on ? 0 : 1);
    return true;
}

std::string Host::Dump() const {
    std::string out = "{\"pages\":[";
    bool first = true;
    for (const auto& p : m_pages) {
        if (!first)
            out += ",";
        first = false;
        int subPage = p->page->m_nSubPageId;
        // For page 17 the sub-page last asked for through Switch is shown in place of the page's
        // own member, once there has been a switch. SubPageOf follows the same rule for the
        // summary.
        if (p->pageId == kSettingsPage && !m_switches.empty())
            subPage = static_cast<int>(m_subPage);
        out += "{\"page\":" + std::to_string(p->pageId) + ",\"file\":" + JsonText(p->file) +
               ",\"subpage\":" + std::to_string(subPage) +
               ",\"shown\":" + (p->page->IsPageShown() ? "true" : "false") +
               ",\"tipRefreshes\":" + std::to_string(p->tipRefreshes) + ",\"controls\":[";
        bool firstCtrl = true;
        // Every control in the list is written, hidden ones too; PageSummary is the place that
        // sorts them by whether they are drawn.
        for (IQMRCtrlBase* ctrl : p->loader->DisplayList()) {
            if (!firstCtrl)
                out += ",";
            firstCtrl = false;
            out += CtrlJson(*ctrl->GetCtrlState());
        }
        out += "],\"frame\":" + p->page->DumpCtrlTree() + "}";
    }
    out += "],\"switches\":[";
    for (size_t i = 0; i < m_switches.size(); ++i)
        out += (i ? "," : "") + std::to_string(m_switches[i]);
    out += "],\"switchesLeftOut\":" + std::to_string(m_switchesLeftOut);
    out += ",\"wallpaper\":" + (m_wallpaper != nullptr ? m_wallpaper->Json() : std::string("null"));
    // The gps member is left out altogether when there is no processor, that is before Start and
    // after Stop, so a reader must not count on it.
    if (m_processor != nullptr) {
        const CHostGpsReceiver& gps = m_processor->Gps();
        char position[96];
        std::snprintf(position, sizeof position, "\"latitude\":%.6f,\"longitude\":%.6f,\"speed\":%.1f",
                      gps.Latitude(), gps.Longitude(), gps.Speed());
        out += ",\"gps\":{\"fix\":" + std::string(gps.HasFix() ? "true" : "false") +
               ",\"satellites\":" + std::to_string(gps.Satellites()) + "," + position +
               ",\"resets\":" + std::to_string(gps.Resets()) +
               ",\"reports\":" + std::to_string(m_gpsReports) + "}";
    }
    out += ",\"calls\":[";
    first = true;
    for (const unit::CallRecord& call : unit::SimUnit::Instance().Calls()) {
        if (!first)
            out += ",";
        first = false;
        out += CallJson(ServerFileStem(static_cast<int>(call.server)), call);
    }
    // Files and registry keys are read at this moment, so the dump shows what they hold now and
    // not when they were asked for.
    out += "],\"files\":[";
    for (size_t i = 0; i < m_dumpFiles.size(); ++i)
        out += (i ? "," : "") + FileJson(m_dumpFiles[i]);
    out += "],\"registry\":[";
    for (size_t i = 0; i < m_dumpKeys.size(); ++i)
        out += (i ? "," : "") + RegistryKeyJson(m_dumpKeys[i]);
    out += "],\"dialer\":" + (m_dialer != nullptr ? m_dialer->Json() : std::string("{\"window\":false}"));
    out += ",\"debug\":[";
    first = true;
    for (const std::wstring& line : qmr::debuglog::Entries()) {
        if (!first)
            out += ",";
        first = false;
        out += JsonText(line);
    }
    out += "]}\n";
    return out;
}

int Host::SubPageOf(const HostedPage& p) const {
    return p.pageId == kSettingsPage && !m_switches.empty() ? static_cast<int>(m_subPage)
                                                            : static_cast<int>(p.page->m_nSubPageId);
}

// "sub-page N, page shown, D of C controls drawn (...)" and, when listDrawn, the drawn controls.
std::string Host::PageSummary(const HostedPage& p, bool listDrawn) const {
    // Sorts controls into three groups: hidden or detached, on a page not shown, and drawn. The
    // hidden test comes first, so a control that is both hidden and off page counts once, as
    // hidden.
    std::vector<std::string> drawn;
    size_t hidden = 0, offPage = 0;
    // A set, so each sub-page is named once and in rising order however many controls it has.
    std::set<UINT> offPageSubPages;
    for (IQMRCtrlBase* ctrl : p.loader->DisplayList()) {
        const stCtrlState* s = ctrl->GetCtrlState();
        if (!s->visible || !s->attached) {
            ++hidden;
        } else if (!s->pageShown) {
            ++offPage;
            offPageSubPages.insert(s->subPageId);
        } else {
            // The id is unsigned, so the value with all bits set is written as -1 instead of
            // 4294967295.
            std::string item = (s->id == 0xFFFFFFFFu ? std::string("-1") : std::to_string(s->id)) + " " +
                               qmr::frame::CtrlTypeName(s->type);
            if (!s->text.empty())
                item += " \"" + qmr::Utf8FromWide(s->text) + "\"";
            drawn.push_back(item);
        }
    }
    std::string out = "sub-page " + std::to_string(SubPageOf(p)) + ", page " +
                      (p.page->IsPageShown() ? "shown" : "not shown") + ", " + std::to_string(drawn.size()) +
                      " of " + std::to_string(p.loader->DisplayList().size()) + " controls drawn";
    // Joins the reasons that apply. With 3 hidden and 5 off page on sub-pages 4 and 7 the note
    // reads "3 hidden; 5 on a page not shown: sub-page 4, 7".
    std::string why;
    if (hidden > 0)
        why += std::to_string(hidden) + " hidden";
    if (offPage > 0) {
        std::string subPages;
        for (UINT n : offPageSubPages)
            subPages += (subPages.empty() ? "" : ", ") + std::to_string(n);
        why += (why.empty() ? "" : "; ") + std::to_string(offPage) + " on a page not shown: sub-page " +
               subPages;
    }
    if (!why.empty())
        out += " (" + why + ")";
    if (!listDrawn || drawn.empty())
        return out;
    // The drawn controls, a few to a line.
    std::string line;
    for (const std::string& item : drawn) {
        // The test leaves out the separator, so a joined line may reach 98 characters. The check
        // for an empty line lets an item longer than 96 stand on a line by itself, without a blank
        // line before it.
        if (!line.empty() && line.size() + item.size() > 96) {
            out += "\n    " + line;
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The last line is still pending when the loop ends. It cannot be empty, as the case of no
    // drawn controls returned above.
    return out + "\n    " + line;
}

// The summary is made into text now because the controls will have changed by the time Summary
// runs. Nothing is noted while page 17 is not loaded.
void Host::NoteStep(const std::string& label) {
    for (const auto& p : m_pages)
        if (p->pageId == kSettingsPage) {
            // Keeps the latest kMaxSteps steps and counts the dropped ones, which Summary mentions
            // in its first line.
            if (m_steps.size() >= kMaxSteps) {
                m_steps.pop_front();
                ++m_stepsLeftOut;
            }
            m_steps.push_back(label + ": " + PageSummary(*p, true));
        }
}

// Puts the noted steps first, oldest to newest, then the present state of every page, so the end
// of the text shows where things stand now.
std::string Host::Summary() const {
    std::string out;
    if (m_stepsLeftOut > 0)
        out += "(" + std::to_string(m_stepsLeftOut) + " earlier steps left out)\n";
    for (const std::string& step : m_steps)
        out += step + "\n";
    for (const auto& p : m_pages)
        out += "page " + std::to_string(p->pageId) + " (" + qmr::Utf8FromWide(p->file) +
               "): " + PageSummary(*p, true) + "\n";
    if (m_wallpaper != nullptr)
        out += "wallpaper: " + m_wallpaper->Json() + "\n";
    out += std::to_string(unit::SimUnit::Instance().Calls().size()) + " parser calls, " +
           std::to_string(qmr::debuglog::Entries().size()) + " debug lines\n";
    return out;
}

// Finds plug-ins by loading each library in \Windows and looking for the two exports LoadPage
// needs. With scanned given, every library that loaded stays loaded, plug-in or not, and the
// caller has to free the handles.
std::vector<std::wstring> DevicePlugins(std::vector<HMODULE>* scanned) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileW(L"\\Windows\\*.dll", &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring path = std::wstring(L"\\Windows\\") + found.cFileName;
        HMODULE module = LoadLibraryW(path.c_str());
        // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on to
        // the next file.
        if (module == nullptr)
            continue;
        if (GetProcAddress(module, "QueryPageId") != nullptr &&
            GetProcAddress(module, "CreatePage") != nullptr)
            names.push_back(path);
        if (scanned != nullptr)
            scanned->push_back(module);
        else
            FreeLibrary(module);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    // The search gives files in the file system's order; sorting makes the result the same from
    // run to run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qmr::host
