// CQMRNaviSetPage: the version view, the browser view, the card prompt and its timers, reports, the chosen
// navigation program.
#include "CQMRNaviSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include <QMRCtrlCmd.h>
#include <QMRListItemData.h>
#include <QMRPageMsg.h>

#include "CreateParserObject.h"
#include "RectHelpers.h"
#include "WindowlessTimer.h"
#include "ReportText.h"
#include "StorageProfileFolder.h"

#include <new>

// Offers two views in one page window: a set of version lines with the navigation path, and a file
// browser on the storage card. ShowFileBrowse swaps them, using the set of controls gathered by
// JoinInfoSet. The browse button opens the browser, or waits and shows a prompt when the card is
// absent; a chosen file passes through OnFileBrowser to OnProgramChosen, which stores it with the
// host. Version texts are requested from the parsers and come back through WindowProc. The static
// timer and browser callbacks reach the page through m_spThis, the page constructed last.
CQMRNaviSetPage* CQMRNaviSetPage::m_spThis = nullptr;
int CQMRNaviSetPage::m_sbSdRemove = 1;

namespace {

const WCHAR kLang[] = L"SettingLang.lng";
const WCHAR kSkin[] = L"SettingNavi.QSkin";
const WCHAR kLayout[] = L"SettingNavi.xml";
const WCHAR kCardFolder[] = L"\\Storagecard";
const WCHAR kProgramFilter[] = L"exe|";

constexpr UINT kMenuButton = 1540;
constexpr int kTitleText = 67;
constexpr int kPathCaptionText = 8;
constexpr int kGpsCaptionText = 9;
constexpr int kNoCardText = 48;
constexpr int kScanningText = 49;
constexpr int kCardNotReadyText = 50;

constexpr UINT kPathCaption = 1608;
constexpr UINT kPathButton = 1609;
constexpr UINT kBrowseButton = 1610;
constexpr UINT kGpsCaption = 1611;
constexpr UINT kIdLine = 1613;
constexpr UINT kVerLine = 1614;
constexpr UINT kMcuLine = 1615;
constexpr UINT kRamLine = 1616;
constexpr UINT kFlashLine = 1617;
constexpr UINT kList = 1618;
constexpr UINT kPrompt = 1619;
constexpr UINT kCloseButton = 1620;
constexpr UINT kPageUp = 1621;
constexpr UINT kPageDown = 1622;
constexpr UINT kScrollBar = 1623;
constexpr UINT kBtLine = 1873;
constexpr UINT kSerialLine = 1874;
constexpr UINT kTconLine = 1875;
constexpr UINT kMediaLine = 1876;
constexpr UINT kBrowserExtraA = 1892; // made by the layout file only, shown with the browser view
constexpr UINT kBrowserExtraB = 1893;

// With no window SetTimer ignores this id and returns its own, so both timers can pass the same
// number; TimerProc compares the returned ids.
constexpr UINT kTimerEventId = 1000;
// With no card the prompt appears 3.5 s after the press and goes 3 s later, 6.5 s in all.
constexpr UINT kRetryMs = 3500;
constexpr UINT kPromptMs = 3000;

// The version list: unit id, software version, two memory sizes in KB, two flash sizes.
constexpr INT_PTR kVersionStrings = 6;

// Must match the DLL's function in parameter and calling convention, because GetProcAddress checks
// neither.
typedef void (*PFN_SHOWVERSION)(const void* version);

const LOGFONTW kFontA = PageFont(22, 800);
const LOGFONTW kFontB = PageFont(30, 800);

// True for a file as well as a folder; false for any path whose attributes cannot be read.
bool Exists(LPCWSTR path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

CQMRString Line(LPCWSTR label, LPCWSTR text) {
    CQMRString line(label);
    line += text;
    return line;
}

// "RAM: <string 3 / 1024> MB/<string 2 / 1024> MB".
CQMRString RamLine(const CStringArray& versions) {
    // Needs at least four strings. For example "131072" at 3 and "65536" at 2 give "RAM: 128 MB/64
    // MB"; the division drops any remainder and a text that is no number counts as 0.
    CQMRString line;
    line.Format(L"RAM: %d MB/%d MB", _wtoi(versions.GetAt(3)) / 1024, _wtoi(versions.GetAt(2)) / 1024);
    return line;
}

// Joins strings 4 and 5 unconverted, so the caller must have checked that all six are there.
CQMRString FlashLine(const CStringArray& versions) {
    CQMRString line(L"FLASH: ");
    line += versions.GetAt(4).GetString();
    line += L"/";
    line += versions.GetAt(5).GetString();
    return line;
}

// A version text of the common parser, read no further than a report's text may reach; a null text (or
// one without its terminator there) counts as empty, an empty one as UNKNOWN when asked.
CQMRString VersionText(LPARAM lParam, bool unknownWhenEmpty) {
    CQMRString text;
    if (!ReadReportText(lParam, text) || text.IsEmpty())
        return CQMRString(unknownWhenEmpty ? L"UNKNOWN" : L"");
    return text;
}

} // namespace

CQMRNaviSetPage::CQMRNaviSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 3;
    // Manual reset: once set, the event stays signalled. Creation can fail, so the code that uses
    // the handle tests it for null.
    m_hMonitorStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_spThis = this;
}

CQMRSettingBase* NewNaviSetPage() {
    return new (std::nothrow) CQMRNaviSetPage;
}

// The watch thread is ended first; only then are the notification handle and the stop event
// closed, so that it cannot be left waiting on a closed handle.
CQMRNaviSetPage::~CQMRNaviSetPage() {
    StopMonitorThread();
    if (m_hDirNotify != nullptr)
        FindCloseChangeNotification(m_hDirNotify);
    m_hDirNotify = nullptr;
    StopWindowlessTimer(m_nPromptTimer);
    StopWindowlessTimer(m_nRetryTimer);
    m_pBtParser.Close();
    if (m_hMonitorStop != nullptr)
        CloseHandle(m_hMonitorStop);
    m_hMonitorStop = nullptr;
    // The timer procedure and the browser's callback must not reach a page that is gone.
    if (m_spThis == this)
        m_spThis = nullptr;
}

// The watch thread is asked to end and waited for; a thread cannot be ended by force safely.
void CQMRNaviSetPage::StopMonitorThread() {
    // Cleared before the event is set, so a thread woken by the event already finds the flag at 0.
    m_bMonitorRun = 0;
    if (m_hMonitorThread == nullptr)
        return;
    if (m_hMonitorStop != nullptr)
        SetEvent(m_hMonitorStop);
    // Blocks with no time limit and dispatches no posted messages meanwhile, so the watch thread
    // must not itself be waiting for the calling thread to do something.
    WaitForSingleObject(m_hMonitorThread, INFINITE);
    CloseHandle(m_hMonitorThread);
    // Null marks that no thread is held, so a second call returns early.
    m_hMonitorThread = nullptr;
}

int CQMRNaviSetPage::InitPage() {
    SetSkinPath(kSkin);
    SetXMLPath(kLayout);
    const int result = CQMRSettingBase::InitPage();

    m_pBtParser.Open(QMR_BLUETOOTHPARSER_SERVER, CLSID_QMRBluetoothParser, IID_IQMRBluetoothParser, this);

    // Has to follow the base call, since it looks the controls up by id.
    InitNaviInfo();

    IQMRCtrlBase* list = GetCtrl(kList);
    IQMRCtrlBase* up = GetCtrl(kPageUp);
    IQMRCtrlBase* down = GetCtrl(kPageDown);
    IQMRCtrlBase* scrollBar = GetCtrl(kScrollBar);
    // Setup runs only when all four controls were found. Later choices come back through
    // OnFileBrowser, which gets no page pointer and uses m_spThis.
    if (list != nullptr && up != nullptr && down != nullptr && scrollBar != nullptr)
        m_FileBrowser.Setup(list, up, down, scrollBar, kProgramFilter, OnFileBrowser);

    // The requests come after the controls have been prepared; the answers arrive in WindowProc,
    // which writes them to their lines.
    if (m_pBtParser != nullptr)
        m_pBtParser->RequestInfo(WPARAM_BT_VERSION);
    if (m_pCommParser != nullptr) {
        for (UINT code : {WPARAM_COMM_MCUVER, WPARAM_COMM_SERIALNO, WPARAM_COMM_TCONVER, WPARAM_COMM_MEDIAVER,
                          WPARAM_COMM_UUID})
            m_pCommParser->RequestInfo(code);
    }
    HighLightOneBtn(kMenuButton);
    return result;
}

int CQMRNaviSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRNaviSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    // Showing reads the versions afresh into a local list and leaves m_arVersions alone. With
    // fewer than six strings the RAM and flash lines keep their old text.
    if (show != 0) {
        CStringArray versions;
        if (m_spProcessor != nullptr)
            m_spProcessor->GetSystemVersions(versions);
        if (versions.GetSize() >= kVersionStrings) {
            SetLabel(kRamLine, RamLine(versions));
            SetLabel(kFlashLine, FlashLine(versions));
        }
    } else {
        // Leaving the page ends both timers and returns to the version view, so neither a late
        // prompt nor an open list is there when it is shown again.
        StopWindowlessTimer(m_nPromptTimer);
        Show(kPrompt, CTRL_HIDE);
        ShowFileBrowse(0);
        StopWindowlessTimer(m_nRetryTimer);
    }
    return CQMRSettingBase::ShowPage(show);
}

void CQMRNaviSetPage::InitLanguage() {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    // The two captions come from the language file; the version lines have fixed labels and need
    // no change here.
    if (GetCtrl(kPathCaption) != nullptr)
        SetCtrlText(kLang, kPathCaption, kPathCaptionText);
    if (GetCtrl(kGpsCaption) != nullptr)
        SetCtrlText(kLang, kGpsCaption, kGpsCaptionText);
    CQMRSettingBase::InitLanguage();
}

// ---- controls ----

void CQMRNaviSetPage::Show(UINT id, int show) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->ShowCtrl(show);
}

void CQMRNaviSetPage::SetLabel(UINT id, const WCHAR* text) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->SetText(text);
}

// Filters out null, so ShowFileBrowse can use the entries untested. A control joined by both
// CreateCtrls and InitNaviInfo is in the set twice, which merely repeats its ShowCtrl call. The
// set holds plain pointers, so the controls must live as long as it is used.
void CQMRNaviSetPage::JoinInfoSet(IQMRCtrlBase* ctrl) {
    if (ctrl != nullptr)
        m_vtInfoCtrls.push_back(ctrl);
}

void CQMRNaviSetPage::ShowNaviPath() {
    IQMRCtrlBase* button = GetCtrl(kPathButton);
    if (button == nullptr || m_spProcessor == nullptr)
        return;
    int kind = 0;
    WCHAR path[MAX_PATH] = {0};
    WCHAR second[MAX_PATH] = {0};
    // A failed call shows an empty path. The call also fills kind and second, which are not used
    // here.
    if (FAILED(m_spProcessor->GetNaviPath(&kind, path, second)))
        path[0] = 0;
    // Guarantees a terminator even if the host filled the whole buffer.
    path[MAX_PATH - 1] = 0;
    button->SetText(path);
}

void CQMRNaviSetPage::LoadVersions() {
    // Emptied first, so without a processor the count is 0 and the size checks skip the version
    // texts.
    m_arVersions.RemoveAll();
    if (m_spProcessor != nullptr)
        m_spProcessor->GetSystemVersions(m_arVersions);
}

// Tells "ReadVersion.dll" the software version; nothing comes back.
void CQMRNaviSetPage::ShowVersion() {
    // The call below uses string 1, so two strings are the minimum.
    if (m_arVersions.GetSize() < 2)
        return;
    HMODULE module = LoadLibraryW(L"ReadVersion.dll");
    if (module == nullptr)
        return;
    // Passes the address of the string object, not of its characters. A DLL without this export is
    // unloaded again with nothing called.
    if (auto show = reinterpret_cast<PFN_SHOWVERSION>(GetProcAddress(module, "ShowVersion")))
        show(&m_arVersions.ElementAt(1));
    FreeLibrary(module);
}

void CQMRNaviSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(kSkin);

    // Returns the new control, or null when CreateCtrl has set none, since out starts as null on
    // every call.
    auto make = [this](GUID type, UINT id, int left, int top, int width, int height,
                       std::vector<int> images) -> IQMRCtrlBase* {
        IQMRCtrlBase* out = nullptr;
        RECT r;
        SetRectFromSize(&r, left, top, width, height);
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, type, id,
                   &r, m_szSkinPath, std::move(images));
        return out;
    };
    auto label = [&make](UINT id, int left, int top, int width, int height) {
        IQMRCtrlBase* c = make(CTRLTYPE_LABEL, id, left, top, width, height, {});
        if (c != nullptr)
            c->SetCtrlFont(1, &kFontA);
        return c;
    };
    if (IQMRCtrlBase* c = label(kPathCaption, 229, 81, 496, 50)) {
        c->SetTextFormat(DT_VCENTER | DT_SINGLELINE);
        c->MoveTextRect(229, 81, 496, 50);
        SetCtrlText(kLang, kPathCaption, kPathCaptionText);
        JoinInfoSet(c);
    }
    IQMRCtrlBase* path = make(CTRLTYPE_BUTTON, kPathButton, 219, 138, 403, 65, {9, 9});
    if (path != nullptr && m_spProcessor != nullptr) {
        path->SetCtrlFont(1, &kFontA);
        path->SetTextFormat(DT_VCENTER | DT_SINGLELINE);
        // Insets the text: the button spans 219 to 622 across, its text 232 to 603.
        path->MoveTextRect(232, 138, 371, 65);
        path->SendCtrlCmd(LABELCMD_SETSTYLE, 2, 0);
        ShowNaviPath();
    }
    JoinInfoSet(path);
    JoinInfoSet(make(CTRLTYPE_BUTTON, kBrowseButton, 640, 131, 85, 75, {3, 2}));

    IQMRCtrlBase* id = label(kIdLine, 219, 220, 506, 30);
    if (id != nullptr && m_arVersions.GetSize() >= kVersionStrings)
        id->SetText(Line(L"ID: ", m_arVersions.GetAt(0)));
    JoinInfoSet(id);
    LoadVersions();
    ShowVersion();

    IQMRCtrlBase* ver = label(kVerLine, 219, 250, 560, 30);
    if (ver != nullptr && m_arVersions.GetSize() >= kVersionStrings)
        ver->SetText(Line(L"VER: ", m_arVersions.GetAt(1)));
    JoinInfoSet(ver);
    JoinInfoSet(label(kSerialLine, 219, 280, 560, 30));
    IQMRCtrlBase* mcu = label(kMcuLine, 219, 310, 560, 30);
    if (mcu != nullptr && m_arVersions.GetSize() >= kVersionStrings) {
        // The line shows the last known version at once; a report that answers this request
        // rewrites it through OnCommInfo.
        if (m_pCommParser != nullptr)
            m_pCommParser->RequestInfo(WPARAM_COMM_MCUVER);
        mcu->SetText(Line(L"MCUVER: ", m_strMcuVer));
    }
    JoinInfoSet(mcu);
    JoinInfoSet(label(kBtLine, 219, 340, 560, 30));
    JoinInfoSet(label(kTconLine, 219, 370, 560, 30));
    JoinInfoSet(label(kMediaLine, 219, 400, 560, 30));
    IQMRCtrlBase* ram = label(kRamLine, 0, 0, 0, 0);
    if (ram != nullptr && m_arVersions.GetSize() >= kVersionStrings)
        ram->SetText(RamLine(m_arVersions));
    JoinInfoSet(ram);
    IQMRCtrlBase* flash = label(kFlashLine, 0, 0, 0, 0);
    if (flash != nullptr && m_arVersions.GetSize() >= kVersionStrings) {
        flash->SetText(FlashLine(m_arVersions));
        JoinInfoSet(flash);
    }

    if (IQMRCtrlBase* prompt = make(CTRLTYPE_BUTTON, kPrompt, 247, 194, 439, 213, {0, 0})) {
        prompt->SetCtrlFont(1, &kFontB);
        prompt->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The text takes the right part, 362 to 686, and leaves the left 115 units of the prompt
        // free.
        prompt->MoveTextRect(362, 194, 324, 213);
        prompt->ShowCtrl(CTRL_HIDE);
        // As a member of the set the prompt is hidden when the browser opens; ShowFileBrowse
        // leaves it out when the set is shown again.
        JoinInfoSet(prompt);
    }
    IQMRCtrlBase* list = make(CTRLTYPE_LIST, kList, 212, 81, 521, 324,
                              {IMAGE_INDEX_NONE, 8, 7, IMAGE_INDEX_NONE, IMAGE_INDEX_NONE, 17, 21, 14});
    if (list != nullptr) {
        // Its columns are made once, in InitNaviInfo, which follows in either way the controls are made.
        list->SendCtrlCmd(LISTCMD_SETUP275, 1, 0);
        list->ShowCtrl(CTRL_HIDE);
    }
    if (IQMRCtrlBase* c = make(CTRLTYPE_BUTTON, kCloseButton, 450, 406, 103, 63, {6, 5}))
        c->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* c = make(CTRLTYPE_BUTTON, kPageUp, 735, 81, 49, 49, {12, 11}))
        c->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* c = make(CTRLTYPE_BUTTON, kPageDown, 735, 358, 49, 49, {19, 18}))
        c->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* bar = make(CTRLTYPE_SLIDER, kScrollBar, 735, 132, 49, 226, {15, 15, 15, 16, 16, 16})) {
        bar->SendCtrlCmd(SLIDERCMD_SETUP8, 1, 0);
        // The bar receives the list's pointer, so the list has to be made first.
        if (list != nullptr)
            bar->SendCtrlCmd(SLIDERCMD_BINDLIST, reinterpret_cast<WPARAM>(list), 0);
        bar->ShowCtrl(CTRL_HIDE);
    }
}

// Prepares the controls by id, whether CreateCtrls or the layout file made them, so each one may
// be absent. Texts already set by CreateCtrls are just set again.
void CQMRNaviSetPage::InitNaviInfo() {
    if (IQMRCtrlBase* c = GetCtrl(kPathCaption)) {
        JoinInfoSet(c);
        SetCtrlText(kLang, kPathCaption, kPathCaptionText);
    }
    if (IQMRCtrlBase* c = GetCtrl(kPathButton); c != nullptr && m_spProcessor != nullptr) {
        JoinInfoSet(c);
        ShowNaviPath();
    }
    JoinInfoSet(GetCtrl(kBrowseButton));
    LoadVersions();
    const bool haveVersions = m_arVersions.GetSize() >= kVersionStrings;
    if (IQMRCtrlBase* c = GetCtrl(kIdLine)) {
        JoinInfoSet(c);
        if (haveVersions)
            c->SetText(Line(L"ID: ", m_arVersions.GetAt(0)));
    }
    ShowVersion();
    if (IQMRCtrlBase* c = GetCtrl(kVerLine)) {
        JoinInfoSet(c);
        if (haveVersions)
            c->SetText(Line(L"VER: ", m_arVersions.GetAt(1)));
    }
    JoinInfoSet(GetCtrl(kSerialLine));
    if (IQMRCtrlBase* c = GetCtrl(kMcuLine); c != nullptr && haveVersions) {
        JoinInfoSet(c);
        if (m_pCommParser != nullptr)
            m_pCommParser->RequestInfo(WPARAM_COMM_MCUVER);
        c->SetText(Line(L"MCUVER: ", m_strMcuVer));
    }
    for (UINT id : {kBtLine, kTconLine, kMediaLine})
        JoinInfoSet(GetCtrl(id));
    if (IQMRCtrlBase* c = GetCtrl(kRamLine); c != nullptr && haveVersions) {
        JoinInfoSet(c);
        c->SetText(RamLine(m_arVersions));
    }
    if (IQMRCtrlBase* c = GetCtrl(kFlashLine); c != nullptr && haveVersions) {
        JoinInfoSet(c);
        c->SetText(FlashLine(m_arVersions));
    }
    if (IQMRCtrlBase* c = GetCtrl(kPrompt)) {
        JoinInfoSet(c);
        c->ShowCtrl(CTRL_HIDE);
    }
    IQMRCtrlBase* list = GetCtrl(kList);
    if (list != nullptr) {
        list->SendCtrlCmd(LISTCMD_SETUP275, 1, 0);
        for (const stListColumnData& column :
             {stListColumnData{0, 548, 36}, stListColumnData{1, 0, 36}, stListColumnData{2, 0, 36}})
            list->SendCtrlCmd(LISTCMD_INSERTCOLUMN, reinterpret_cast<WPARAM>(&column), sizeof column);
        list->ShowCtrl(CTRL_HIDE);
    }
    // Covers the two extra ids as well; Show does nothing for an id that has no control.
    for (UINT id : {kCloseButton, kBrowserExtraB, kBrowserExtraA, kPageUp, kPageDown})
        Show(id, CTRL_HIDE);
    if (IQMRCtrlBase* bar = GetCtrl(kScrollBar)) {
        bar->SendCtrlCmd(SLIDERCMD_SETUP8, 1, 0);
        if (list != nullptr)
            bar->SendCtrlCmd(SLIDERCMD_BINDLIST, reinterpret_cast<WPARAM>(list), 0);
        bar->SendCtrlCmd(SLIDERCMD_SETUP170, 0, 0);
        bar->EnableCtrl(FALSE);
        bar->ShowCtrl(CTRL_HIDE);
    }
}

// ---- views ----

void CQMRNaviSetPage::ShowFileBrowse(int show) {
    // The list's visibility tells which view is up, so asking twice for the same view does not
    // switch the two sets of controls again.
    IQMRCtrlBase* list = GetCtrl(kList);
    if (show != 0) {
        if (list != nullptr && !list->IsCtrlVisible()) {
            list->ShowCtrl(CTRL_SHOW);
            Show(kCloseButton, CTRL_SHOW);
            for (IQMRCtrlBase* c : m_vtInfoCtrls)
                c->ShowCtrl(CTRL_HIDE);
        }
        Show(kBrowserExtraB, CTRL_SHOW);
        Show(kBrowserExtraA, CTRL_SHOW);
        return;
    }
    if (list != nullptr && list->IsCtrlVisible()) {
        // The page buttons and the bar are hidden here although the branch above does not show
        // them; the browser was given them too, by Setup in InitPage.
        for (UINT id : {kList, kCloseButton, kPageUp, kPageDown, kScrollBar})
            Show(id, CTRL_HIDE);
        // The prompt stays out, otherwise closing the browser would bring up an old message.
        for (IQMRCtrlBase* c : m_vtInfoCtrls)
            if (c->GetCtrlID() != kPrompt)
                c->ShowCtrl(1);
    }
    Show(kBrowserExtraB, CTRL_HIDE);
    Show(kBrowserExtraA, CTRL_HIDE);
}

// ---- keys and list touches ----

LRESULT CQMRNaviSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Unbound buttons report their release as WM_COMMAND; a bound one as WM_PAGE_KEY.
    if (msg == WM_COMMAND && HIWORD(wParam) == 0)
        OnButtonRelease(LOWORD(wParam));
    else if (msg == WM_PAGE_KEY && lParam == PAGEKEY_RELEASE)
        OnButtonRelease(static_cast<UINT>(wParam));
    else if (msg == WM_LIST_SELECT && static_cast<int>(lParam) != -1 && IndexRowChosen())
        FileListCursel(); // the list holds the media index's rows, not the browser's
    else if (msg == WM_LIST_SELECT && static_cast<int>(lParam) != -1)
        m_FileBrowser.OnItemChosen();
    // The base class receives every message, including those acted on above.
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

// Serves both release routes, WM_COMMAND and WM_PAGE_KEY, so a button behaves the same with or
// without a bound key.
void CQMRNaviSetPage::OnButtonRelease(UINT id) {
    switch (id) {
    case kBrowseButton:
        OnBrowseButton();
        break;
    case kPrompt:
        // A tap dismisses the prompt early; its timer runs on and then hides it a second time,
        // which changes nothing.
        Show(kPrompt, CTRL_HIDE);
        break;
    case kCloseButton:
        ShowFileBrowse(0);
        Show(kPrompt, CTRL_HIDE);
        break;
    case kPageUp:
    case kPageDown:
        if (IQMRCtrlBase* list = GetCtrl(kList))
            list->SendCtrlCmd(LISTCMD_SCROLLPAGE, id == kPageUp ? 0 : 1, 0);
        break;
    default:
        break;
    }
}

// Without a card the page looks again 3.5 s later; a second press starts that wait anew.
void CQMRNaviSetPage::OnBrowseButton() {
    if (!Exists(kCardFolder)) {
        StopWindowlessTimer(m_nRetryTimer);
        m_nRetryTimer = SetTimer(nullptr, kTimerEventId, kRetryMs, TimerProc);
        return;
    }
    // Reached only with the card folder present: the browser view is opened first, then browsing
    // starts at that folder.
    ShowFileBrowse(1);
    m_FileBrowser.Browse(kCardFolder);
}

// ---- the card prompt and the timers ----

CQMRString CQMRNaviSetPage::RetrieveSDPath() {
    // Yields a backslash plus the profile's folder name, for example "\Card" for "Card", or an
    // empty string when neither profile names one.
    CString folder;
    // An SDMemory key without the value does not lead on to SDMMC.
    if (!ReadStorageProfileFolder(L"SDMemory", folder, 255))
        ReadStorageProfileFolder(L"SDMMC", folder, 255);
    if (folder.IsEmpty())
        return CQMRString();
    return Line(L"\\", folder);
}

void CQMRNaviSetPage::NaviSetErrorPrompt() {
    const CQMRString card = RetrieveSDPath();
    // Tested in this order: no folder gives text 48, a scan in progress 49, anything else 50. The
    // folder here comes from the storage profile and not from kCardFolder, so 49 and 50 can come
    // up although the retry did not find kCardFolder.
    const int text = !Exists(card) ? kNoCardText : m_bScanning == 1 ? kScanningText : kCardNotReadyText;
    if (IQMRCtrlBase* prompt = GetCtrl(kPrompt)) {
        SetCtrlText(kLang, kPrompt, text);
        prompt->ShowCtrl(CTRL_SHOW);
    }
    // Both timers are stopped first, so that the timer of an earlier prompt cannot cut this one
    // short.
    StopWindowlessTimer(m_nPromptTimer);
    StopWindowlessTimer(m_nRetryTimer);
    m_nPromptTimer = SetTimer(nullptr, kTimerEventId, kPromptMs, TimerProc);
}

void CALLBACK CQMRNaviSetPage::TimerProc(HWND, UINT, UINT_PTR idEvent, DWORD) {
    CQMRNaviSetPage* page = m_spThis;
    // m_spThis is null once the page is destroyed. A failed SetTimer returns 0, so 0 in a stored
    // field must not be taken for a match.
    if (page == nullptr || idEvent == 0)
        return;
    if (idEvent == page->m_nRetryTimer) {
        page->OnRetryTimer();
    } else if (idEvent == page->m_nPromptTimer) {
        page->Show(kPrompt, CTRL_HIDE);
        // SetTimer repeats until stopped, so this makes the prompt's timer fire once.
        StopWindowlessTimer(page->m_nPromptTimer);
    }
}

void CQMRNaviSetPage::OnRetryTimer() {
    // A second look for the card: if it is still absent the prompt says why, otherwise browsing
    // goes on as if the button had just been pressed.
    if (!Exists(kCardFolder)) {
        NaviSetErrorPrompt();
    } else {
        ShowFileBrowse(1);
        m_FileBrowser.Browse(kCardFolder);
    }
    StopWindowlessTimer(m_nRetryTimer);
}

// ---- the chosen program ----

LRESULT CQMRNaviSetPage::OnFileBrowser(UINT event, WPARAM data, LPARAM) {
    if (event != BROWSE_EVENT_FILE || data == 0 || m_spThis == nullptr)
        return 0;
    // Copies the path before the page acts on it, so closing the browser view cannot affect the
    // text in use.
    m_spThis->OnProgramChosen(CString(reinterpret_cast<LPCWSTR>(data)));
    return 0;
}

// The button shows what the host stored, so a path it refused never looks chosen.
void CQMRNaviSetPage::OnProgramChosen(const CString& path) {
    // The version view is restored before the path is stored, so the path button is back in view
    // when ShowNaviPath writes to it.
    ShowFileBrowse(0);
    Show(kPrompt, CTRL_HIDE);
    if (m_spProcessor != nullptr)
        m_spProcessor->SetNaviPath(0, path);
    ShowNaviPath();
}

// ---- reports ----

LRESULT CQMRNaviSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NAVI_CARDWATCH) {
        OnCardWatch(wParam);
    } else if (msg == WM_MEDIALIST_NOTIFY && wParam == MEDIALIST_SEARCH_ENDED) {
        OnFileEnumEnd();
    } else if (msg == WM_COMM_INFO) {
        OnCommInfo(wParam, lParam);
    } else if (msg == WM_BT_INFO && wParam == WPARAM_BT_VERSION) {
        // A report without data leaves the line as it is.
        if (lParam != 0 && GetCtrl(kBtLine) != nullptr) {
            CQMRString line;
            // Format takes variable arguments, so the string object is converted to a plain
            // pointer explicitly; the temporary lives until the statement ends.
            line.Format(L"BLUETOOTH: %s", VersionText(lParam, true).operator LPCWSTR());
            SetLabel(kBtLine, line);
        }
    } else if (msg == WM_SETTING_INFO) {
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    }
    // The result is 1 whether or not the message was handled.
    return 1;
}

void CQMRNaviSetPage::OnCommInfo(WPARAM code, LPARAM lParam) {
    switch (code) {
    case WPARAM_COMM_MCUVER:
        // Kept in a member because CreateCtrls and InitNaviInfo build the line from it again. An
        // empty version leaves the bare label, where the TCON and media lines show UNKNOWN.
        m_strMcuVer = VersionText(lParam, false).operator LPCWSTR();
        SetLabel(kMcuLine, Line(L"MCUVER: ", m_strMcuVer));
        break;
    case WPARAM_COMM_TCONVER:
        SetLabel(kTconLine, Line(L"TCONVER: ", VersionText(lParam, true)));
        break;
    case WPARAM_COMM_MEDIAVER:
        SetLabel(kMediaLine, Line(L"MEDIAVER: ", VersionText(lParam, true)));
        break;
    case WPARAM_COMM_SERIALNO:
        m_strSerialNo = VersionText(lParam, false).operator LPCWSTR();
        SetLabel(kSerialLine, Line(L"SN: ", m_strSerialNo));
        break;
    case WPARAM_COMM_NAVIPATH:
        OnNaviPathReport(reinterpret_cast<const stCommNaviPath*>(lParam));
        break;
    default:
        break;
    }
}

// The unit's record (its size checked where it enters): the path is read within its array only.
void CQMRNaviSetPage::OnNaviPathReport(const stCommNaviPath* record) {
    // A record of another kind is ignored and leaves an open browser as it is.
    if (record == nullptr || record->nKind != COMM_NAVIPATH_KIND_PATH)
        return;
    ShowFileBrowse(0);
    WCHAR path[MAX_PATH] = {0};
    // Looks at no more than 259 characters, so a field without a terminator still leaves room for
    // the one written below.
    const size_t length = wcsnlen(record->szPath, MAX_PATH - 1);
    wmemcpy(path, record->szPath, length);
    path[length] = 0;
    // Shows the reported path directly, without asking the host as ShowNaviPath does.
    SetLabel(kPathButton, path);
}
