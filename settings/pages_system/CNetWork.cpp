// CNetWork: settings sub-page 18, the 3G dial-up operator chosen by country and stored in "RasInfo.ini".
#include "CNetWork.h"
#include "PageFont.h"

#include <dbgapi.h>

#include <QMRDialer.h>
#include <QMRListItemData.h>
#include <parsers/QMRCommParser.h>

#include "CIniFileText.h"
#include "CSectionLockGuard.h"
#include "IniSectionFile.h"
#include "ProgramFolder.h"
#include "RectHelpers.h"
#include "WindowlessTimer.h"
#include "SettingPageFactory.h"

#include <new>

namespace {

const WCHAR kSkinFile[] = L"NetWorkPage.QSkin";
const WCHAR kLayoutFile[] = L"NetWorkSet.xml";
const WCHAR kCountryFile[] = L"3GCountryInfo.ini";
const WCHAR kCountrySection[] = L"CountryName";
const WCHAR kLangFile[] = L"ie.lng";
const WCHAR kCurrentSection[] = L"CurRas";
const WCHAR kOperatorKey[] = L"OPERATOR";
const WCHAR kCountryKey[] = L"COUNTRY";
const WCHAR kDefaultOperator[] = L"Internet";
const WCHAR kDefaultCountry[] = L"中国";
const WCHAR kBrowserFile[] = L"\\StorageCard\\OPERA\\OPERA.exe";

const UINT kMenuButton = 1901;
const int kTextOk = 6;
const int kTextStateOn = 17;
const int kTextStateOff = 18;
const int kTextCurrent = 19;

const int kCountryWidth = 230;
const int kOperatorWidth = 255;
const int kColumnFormat = 4; // DT_VCENTER
const int kRowHeight = 49;

bool FolderExists(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CString BesideProgram(const WCHAR* name) {
    WCHAR path[MAX_PATH] = {};
    GetProgramFolderPath(path, MAX_PATH, name);
    return CString(path);
}

void SetUpList(IQMRCtrlBase* list, int width, bool setup281) {
    stListColumnData column = {0, width, kColumnFormat};
    list->SendCtrlCmd(LISTCMD_INSERTCOLUMN, reinterpret_cast<WPARAM>(&column), sizeof column);
    list->SendCtrlCmd(LISTCMD_SETUP260, 2, 2);
    list->SendCtrlCmd(LISTCMD_SETITEMHEIGHT, kRowHeight, 0);
    if (setup281)
        list->SendCtrlCmd(LISTCMD_SETUP281, 1, 1);
}

void FillList(IQMRCtrlBase* list, const CStringArray& texts) {
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        stListItemData row(static_cast<int>(i), 0, texts.GetAt(i));
        list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), 16);
    }
}

} // namespace

CNetWork* CNetWork::m_spThis = nullptr;

int FindStoredEntry(const CStringArray& entries, int count, const CString& stored) {
    const int n = count < entries.GetSize() ? count : static_cast<int>(entries.GetSize());
    // An exact match first, so that a stored "Internet" does not land on an earlier "Internet Plus".
    for (int i = 0; i < n; ++i)
        if (entries.GetAt(i).Compare(stored) == 0)
            return i;
    for (int i = 0; i < n; ++i)
        if (entries.GetAt(i).Left(stored.GetLength()).Compare(stored) == 0)
            return i;
    return -1;
}

CString RasInfoPath() {
    if (FolderExists(L"\\QMRFlash"))
        return CString(L"\\QMRFlash\\RasInfo.ini");
    if (FolderExists(L"\\NANDFlash"))
        return CString(L"\\NANDFlash\\RasInfo.ini");
    return CString();
}

CNetWork::CNetWork() {
    m_nPageId = 17;
    m_nSubPageId = 18;
    SetSkinPath(kSkinFile);
    m_spThis = this;
}

CQMRSettingBase* NewNetWorkPage() {
    return new (std::nothrow) CNetWork;
}

int CNetWork::InitPage() {
    CQMRSettingBase::InitPage();
    NKDbgPrintfW(L"[tavo]------CNetWork----InitPage()");
    InitIECtrls();
    ReadCurrentConnection();
    ReadCountryini();

    const int country =
        FindStoredEntry(m_AllCountryList, static_cast<int>(m_AllCountryList.GetSize()), m_strCountry);
    if (country >= 0) {
        Select(IDC_3G_COUNTRYLIST, country);
        GetThe3GServerList();
    }
    const int op = FindStoredEntry(m_AllOperatorList, m_nOperatorCount, m_strOperator);
    if (op >= 0)
        Select(IDC_3G_OPERATORLIST, op);

    RefreshCurrentLabel();
    AskThe3GState();
    return 1;
}

int CNetWork::ClosePage() {
    ShowPage(0);
    StopWindowlessTimer(m_nTimerID);
    return 0;
}

void CNetWork::InitLanguage() {
    SetCtrlText(kLangFile, IDC_3G_OK, kTextOk);
    AskThe3GState();
    CQMRSettingBase::InitLanguage();
}

LRESULT CNetWork::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == IDC_3G_OK)
        OnOk();
    else if (msg == WM_LIST_SELECT && lParam != -1)
        OnListTouched(static_cast<UINT>(wParam));
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CNetWork::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    CSectionLockGuard guard(&m_msgLock);
    if (m_bClosing)
        return 1;
    if (msg == WM_COMM_INFO && wParam == WPARAM_COMM_3GSTATE) {
        if (IQMRCtrlBase* label = GetCtrl(IDC_3G_STATELABEL))
            label->SetText(GetLanguageFileText(kLangFile, lParam != 0 ? kTextStateOn : kTextStateOff));
    }
    return CQMRSettingBase::WindowProc(msg, wParam, lParam);
}

CNetWork::~CNetWork() {
    m_msgLock.Lock();
    m_bClosing = TRUE;
    m_msgLock.Unlock();
    StopWindowlessTimer(m_nTimerID);
    if (m_spThis == this)
        m_spThis = nullptr;
}

void CNetWork::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    SetSkinPath(kSkinFile);
    if (m_pXmlReader != nullptr) {
        const CString layout = BesideProgram(kLayoutFile);
        stCtrlDataNode* head = nullptr;
        if (m_pXmlReader->ReadCtrlXml(layout, &head) > 0 && head != nullptr) {
            for (stCtrlDataNode* node = head; node != nullptr; node = node->pNext)
                CreateCtrlFromData(node->pData, m_nSubPageId);
        } else {
            RECT rect;
            IQMRCtrlBase* ok = nullptr;
            SetRectFromSize(&rect, 600, 308, 103, 66);
            CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ok,
                       CTRLTYPE_BUTTON, IDC_3G_OK, &rect, m_szSkinPath, std::vector<int>{34, 33});
            if (ok != nullptr) {
                LOGFONTW font = PageFont(35, 500);
                ok->SetCtrlFont(1, &font);
                ok->SetTextFormat(DT_CENTER | DT_SINGLELINE);
                ok->SetTextRect(&rect);
                ok->SetTextFormat(DT_CENTER | DT_VCENTER);
            }
            IQMRCtrlBase* countries = nullptr;
            SetRectFromSize(&rect, 20, 78, kCountryWidth, 294);
            CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &countries,
                       CTRLTYPE_LIST, IDC_3G_COUNTRYLIST, &rect, m_szSkinPath,
                       std::vector<int>{IMAGE_INDEX_NONE, 30, 29, 1000, 35});
            if (countries != nullptr)
                SetUpList(countries, kCountryWidth, false);
            IQMRCtrlBase* operators = nullptr;
            SetRectFromSize(&rect, 270, 78, kOperatorWidth, 294);
            CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &operators,
                       CTRLTYPE_LIST, IDC_3G_OPERATORLIST, &rect, m_szSkinPath,
                       std::vector<int>{IMAGE_INDEX_NONE, 32, 31, 1000, 35});
            if (operators != nullptr) {
                stListColumnData column = {0, kOperatorWidth, kColumnFormat};
                operators->SendCtrlCmd(LISTCMD_INSERTCOLUMN, reinterpret_cast<WPARAM>(&column),
                                       sizeof column);
                operators->SendCtrlCmd(LISTCMD_SETITEMHEIGHT, kRowHeight, 0);
            }
        }
    }
    HighLightOneBtn(kMenuButton);
}

void CNetWork::InitIECtrls() {
    if (IQMRCtrlBase* operators = GetCtrl(IDC_3G_OPERATORLIST))
        SetUpList(operators, kOperatorWidth, true);
    if (IQMRCtrlBase* countries = GetCtrl(IDC_3G_COUNTRYLIST))
        SetUpList(countries, kCountryWidth, true);
}

void CNetWork::ReadCountryini() {
    // One read of the file for all its keys and values: a catalogue of thousands stays one read.
    const CIniFileText file(BesideProgram(kCountryFile));
    CStringArray keys;
    file.ReadSectionKeys(keys, kCountrySection);
    m_AllCountry3GSeaverPath.RemoveAll();
    m_AllCountryList.RemoveAll();
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        m_AllCountryList.Add(keys.GetAt(i));
        m_AllCountry3GSeaverPath.Add(file.ReadString(kCountrySection, keys.GetAt(i), CString()));
    }
    if (IQMRCtrlBase* list = GetCtrl(IDC_3G_COUNTRYLIST)) {
        NKDbgPrintfW(L"---PQD---m_AllCountryList.size = %d ----",
                     static_cast<int>(m_AllCountryList.GetSize()));
        FillList(list, m_AllCountryList);
    }
}

void CNetWork::GetThe3GServerList() {
    const int row = SelectedRow(IDC_3G_COUNTRYLIST);
    if (row < 0 || row >= m_AllCountry3GSeaverPath.GetSize())
        return;
    const CString& fileName = m_AllCountry3GSeaverPath.GetAt(row);
    // A name too long for the folder leaves no path, so nothing is read.
    m_szServerFile[0] = L'\0';
    GetProgramFolderPath(m_szServerFile, MAX_PATH, fileName);
    m_AllOperatorList.RemoveAll();
    NKDbgPrintfW(L"----void CNetWork::GetThe3GServerList()-m_AllCountry3GSeaverPath[%d]=%s-----Path-%s---",
                 row, static_cast<LPCWSTR>(fileName), m_szServerFile);
    const CIniFileText file(m_szServerFile);
    for (int i = 0;; ++i) {
        WCHAR section[16];
        swprintf(section, 16, L"%d", i);
        const CString name = file.ReadString(section, kOperatorKey, CString());
        NKDbgPrintfW(L"----void CNetWork::ReadCountryini()---%d =%s---", i, static_cast<LPCWSTR>(name));
        if (name.IsEmpty())
            break;
        m_AllOperatorList.Add(name);
    }
    m_nOperatorCount = static_cast<int>(m_AllOperatorList.GetSize());
    if (IQMRCtrlBase* list = GetCtrl(IDC_3G_OPERATORLIST)) {
        list->SendCtrlCmd(LISTCMD_DELETEITEM, static_cast<WPARAM>(-1), 0);
        FillList(list, m_AllOperatorList);
    }
}

void CALLBACK CNetWork::OnTimer(HWND, UINT, UINT_PTR timerId, DWORD) {
    CNetWork* page = m_spThis;
    if (page == nullptr || page->m_nTimerID == 0 || timerId != page->m_nTimerID)
        return;
    const BOOL found = GetFileAttributesW(kBrowserFile) != INVALID_FILE_ATTRIBUTES;
    if (found != page->m_bBrowserFound) {
        page->m_bBrowserFound = found;
        page->AskThe3GState();
    }
}

void CNetWork::OnListTouched(UINT listId) {
    if (listId != IDC_3G_COUNTRYLIST && listId != IDC_3G_OPERATORLIST)
        return;
    if (IQMRCtrlBase* list = GetCtrl(static_cast<int>(listId))) {
        int row = -1;
        list->SendCtrlCmd(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&row), 0);
        list->SendCtrlCmd(LISTCMD_SELECTITEM, static_cast<WPARAM>(row), 0);
    }
    if (listId == IDC_3G_COUNTRYLIST)
        GetThe3GServerList();
}

void CNetWork::OnOk() {
    OutputDebugStringA("---IDC_3G_OK");
    // Without an operator row there is nothing to store: the current connection stays as it is.
    const int row = SelectedRow(IDC_3G_OPERATORLIST);
    if (row < 0 || !WriteCurrentConnection(row))
        return;
    ReadCurrentConnection();
    RefreshCurrentLabel();
    MarkStoredChoice();
    NotifyDialer();
}

BOOL CNetWork::WriteCurrentConnection(int operatorRow) {
    WCHAR section[16];
    swprintf(section, 16, L"%d", operatorRow);
    CStringArray keys, values;
    const CIniFileText file(m_szServerFile);
    file.ReadSectionKeys(keys, section);
    if (keys.GetSize() == 0) {
        NKDbgPrintfW(L"[net3g] operator %d: no keys in %s, connection kept\r\n", operatorRow, m_szServerFile);
        return FALSE;
    }
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        values.Add(file.ReadString(section, keys.GetAt(i), keys.GetAt(i)));
    const int country = SelectedRow(IDC_3G_COUNTRYLIST);
    if (country >= 0 && country < m_AllCountryList.GetSize()) {
        keys.Add(kCountryKey);
        values.Add(m_AllCountryList.GetAt(country));
    }
    // The whole section is built beside the file and replaces it in one step, so an interruption leaves
    // the old connection or the new one. A failed write is not reported: the read back shows what is there.
    const CString path = RasInfoPath();
    if (!path.IsEmpty())
        WriteIniSectionFile(kCurrentSection, keys, values, path);
    return TRUE;
}

void CNetWork::ReadCurrentConnection() {
    const CString path = RasInfoPath();
    if (path.IsEmpty())
        return;
    const CIniFileText file(path);
    m_strOperator = file.ReadString(kCurrentSection, kOperatorKey, kDefaultOperator);
    m_strCountry = file.ReadString(kCurrentSection, kCountryKey, kDefaultCountry);
}

void CNetWork::RefreshCurrentLabel() {
    IQMRCtrlBase* label = GetCtrl(IDC_3G_CURLABEL);
    if (label == nullptr)
        return;
    CString text;
    text.Format(L"%s %s  %s", GetLanguageFileText(kLangFile, kTextCurrent),
                static_cast<LPCWSTR>(m_strCountry), static_cast<LPCWSTR>(m_strOperator));
    label->SetText(text);
}

// The marks follow what was read back, as the page marks the stored choice when it opens: the stored
// country (its operators listed again only when another country is on show) and its stored operator.
void CNetWork::MarkStoredChoice() {
    for (UINT id : {IDC_3G_COUNTRYLIST, IDC_3G_OPERATORLIST})
        if (IQMRCtrlBase* list = GetCtrl(static_cast<int>(id)))
            list->SendCtrlCmd(LISTCMD_MARKITEM, static_cast<WPARAM>(-1), 0);
    const int country =
        FindStoredEntry(m_AllCountryList, static_cast<int>(m_AllCountryList.GetSize()), m_strCountry);
    if (country < 0)
        return;
    const bool onShow = country == SelectedRow(IDC_3G_COUNTRYLIST);
    Select(IDC_3G_COUNTRYLIST, country);
    if (!onShow)
        GetThe3GServerList();
    const int op = FindStoredEntry(m_AllOperatorList, m_nOperatorCount, m_strOperator);
    if (op >= 0)
        Select(IDC_3G_OPERATORLIST, op);
}

void CNetWork::NotifyDialer() {
    HWND dialer = FindWindowW(nullptr, QMR_DIALER_WINDOW);
    if (dialer != nullptr && IsWindow(dialer))
        SendMessageW(dialer, WM_DIALER_UPDATE, 0, 0);
}

void CNetWork::AskThe3GState() {
    if (m_pCommParser != nullptr)
        m_pCommParser->SendCommand(COMM_CMD_ASKINFO, WPARAM_COMM_3GSTATE, 0);
}

void CNetWork::Select(UINT listId, int row) {
    if (IQMRCtrlBase* list = GetCtrl(static_cast<int>(listId))) {
        list->SendCtrlCmd(LISTCMD_MARKITEM, static_cast<WPARAM>(row), 1);
        list->SendCtrlCmd(LISTCMD_SELECTITEM, static_cast<WPARAM>(row), 0);
    }
}

// -1 without a selection, and without the list.
int CNetWork::SelectedRow(UINT listId) {
    int row = -1;
    if (IQMRCtrlBase* list = GetCtrl(static_cast<int>(listId)))
        list->SendCtrlCmd(LISTCMD_GETSELITEM, reinterpret_cast<WPARAM>(&row), 0);
    return row;
}
