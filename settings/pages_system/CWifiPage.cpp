// CWifiPage: the wifi parser's networks as list rows with signal icons, connect and disconnect, the notice
// and the on-screen keyboard for a network's key.
#include "CWifiPage.h"
#include "SettingPageFactory.h"

#include "CQMRString.h"
#include "CSectionLockGuard.h"
#include "ProgramFolder.h"
#include "stListItemData.h"

#include <cwchar>
#include <new>

namespace {

const WCHAR kLang[] = L"ie.lng";
const WCHAR kLayout[] = L"WifikSet.xml";
const WCHAR kSkin[] = L"NetWorkPage.QSkin";
constexpr UINT kMenuButton = 1902;

enum : int {
    kTextScan = 8,
    kTextConnect = 9,
    kTextNotConnected = 13,
    kTextConnecting = 14,
    kTextDisconnecting = 15,
    kTextStillConnected = 16,
    kTextConnectedMark = 20,
    kTextDisconnect = 21,
    kTextNoCard = 22,
};

constexpr UINT kFirstLetter = IDC_WIFI_KEY_A;
constexpr UINT kLastLetter = IDC_WIFI_KEY_A + 25;
constexpr UINT kFirstDigit = IDC_WIFI_KEY_DIGIT0;
constexpr UINT kLastDigit = IDC_WIFI_KEY_DIGIT0 + 9;
constexpr UINT kFirstSymbolKey = IDC_WIFI_KEYSYMBOL;
constexpr UINT kLastSymbolKey = IDC_WIFI_KEYSYMBOL + 5;
constexpr UINT kLastSignal = 6195; // 6180-6195 are switched with the other controls
constexpr UINT kLastKeyboardCtrl = 6286;
constexpr int kMaxRowText = 259;

// m_pConnectedItem when a network is known to be connected without its record; never read through.
LISTWIFIITEMINFO* const kConnectedMarker = reinterpret_cast<LISTWIFIITEMINFO*>(1);

// The keyboard's controls in the order they are shown and hidden; the first six are the symbol-only keys.
const UINT kKeyboardOrder[WIFI_KEYBOARD_CTRLS] = {
    6280, 6281, 6282, 6283, 6285, 6284, 6237, 6279, 6274, 6264, 6278, // symbols, panel, text, back, 0, close
    6254, 6260, 6242, 6255, 6257, 6262, 6258, 6246, 6252, 6253,       // Q W E R T Y U I O P
    6265, 6266, 6267, 6277,                                           // 1 2 3, mode
    6238, 6256, 6241, 6243, 6244, 6245, 6247, 6248, 6249,             // A S D F G H J K L
    6268, 6269, 6270, 6275, 6276,                                     // 4 5 6, OK, space
    6263, 6261, 6240, 6259, 6239, 6251, 6250,                         // Z X C V B N M
    6271, 6272, 6273,                                                 // 7 8 9
};
constexpr int kSymbolOnlyKeys = 6;

struct SymbolKey {
    UINT id;
    WCHAR ch;
};
// What each key shows and types in symbol mode.
const SymbolKey kSymbols[32] = {
    {6280, L'~'}, {6281, L'`'}, {6282, L'!'}, {6283, L'@'}, {6285, L'#'},  {6254, L'$'}, {6260, L'%'},
    {6242, L'^'}, {6255, L'&'}, {6257, L'*'}, {6262, L'('}, {6258, L')'},  {6246, L'_'}, {6252, L'+'},
    {6253, L'-'}, {6238, L'='}, {6256, L'['}, {6241, L']'}, {6243, L'\\'}, {6244, L';'}, {6245, L'\''},
    {6247, L','}, {6248, L'.'}, {6249, L'/'}, {6284, L'{'}, {6263, L'}'},  {6261, L'|'}, {6240, L':'},
    {6259, L'"'}, {6239, L'<'}, {6251, L'>'}, {6250, L'?'},
};

WCHAR SymbolOf(UINT id) {
    for (const SymbolKey& s : kSymbols)
        if (s.id == id)
            return s.ch;
    return 0;
}

bool IsLetter(UINT id) {
    return id >= kFirstLetter && id <= kLastLetter;
}

// A record's name up to its terminator, never past the field.
CQMRString BoundedName(const LISTWIFIITEMINFO& record) {
    size_t n = wcsnlen(record.tchName, WIFI_TEXT_CHARS);
    return CQMRString(record.tchName, static_cast<int>(n));
}

void WipeChars(WCHAR* text, size_t count) {
    volatile WCHAR* p = text;
    for (size_t i = 0; i < count; ++i)
        p[i] = 0;
}

} // namespace

CWifiPage* CWifiPage::m_spThis = nullptr;

CWifiPage::CWifiPage() {
    m_nPageId = 17;
    m_nSubPageId = 20;
    SetSkinPath(kSkin);
    m_spThis = this;
}

CQMRSettingBase* NewWifiPage() {
    return new (std::nothrow) CWifiPage;
}

CWifiPage::~CWifiPage() {
    {
        CSectionLockGuard guard(&m_msgLock);
        OutputDebugStringW(L"---CWifiPage::~CWifiPage(void)---\r\n");
        m_bClosing = TRUE;
        // Here, under the lock, not by the member's own end: no report may reach the page once the lock
        // and the records are gone.
        if (m_pWifiInfo) {
            m_pWifiInfo.Unregister();
            m_pWifiInfo->SendCommand(WM_WIFI_INFO, WIFICMD_PAGESTATE, 0);
            m_pWifiInfo.Close();
        }
    }
    KillMyTimer();
    WipeKey();
    if (m_spThis == this)
        m_spThis = nullptr;
}

// ---- page operations ----

int CWifiPage::InitPage() {
    CQMRSettingBase::InitPage();
    OutputDebugStringW(L"[tavo]------CWifiPage----InitPage()\r\n");
    ShowWifiDisconnet();
    ShowKeyBoard(FALSE);
    InitIECtrls();
    ShowSignelCtrls();

    m_pWifiInfo.Open(QMR_WIFIINFO_SERVER, CLSID_QMRWifiInfo, IID_IQMRWifiInfo, this);
    WCHAR line[96];
    swprintf(line, 96, L"---PQD--Query Wifi Info--- %d\r\n", m_pWifiInfo != nullptr ? 1 : 0);
    OutputDebugStringW(line);
    if (m_pWifiInfo == nullptr) {
        // Without the parser no card is ever reported: say so instead of leaving the page blank.
        ShowNoticeInfo();
        return 1;
    }
    for (UINT code : {16u, 1u, 2u, 3u, 4u, 5u})
        m_pWifiInfo->RequestInfo(code, 0);
    return 1;
}

int CWifiPage::ClosePage() {
    ShowPage(0);
    KillMyTimer();
    return 0;
}

int CWifiPage::ShowPage(int show) {
    WCHAR line[96];
    swprintf(line, 96, L"[-GBN-] ShowPage ============= %d,%d\r\n", show, m_pWifiInfo != nullptr ? 1 : 0);
    OutputDebugStringW(line);
    if (m_pWifiInfo != nullptr)
        m_pWifiInfo->SendCommand(WM_WIFI_INFO, WIFICMD_PAGESTATE, show != 0 ? 1 : 0);
    return CQMRSettingBase::ShowPage(show);
}

void CWifiPage::InitLanguage() {
    if (GetCtrl(IDC_WIFI_SCAN) != nullptr)
        SetCtrlText(kLang, IDC_WIFI_SCAN, kTextScan);
    if (GetCtrl(IDC_WIFI_CONNECT) != nullptr)
        SetCtrlText(kLang, IDC_WIFI_CONNECT, kTextConnect);
    if (GetCtrl(IDC_WIFI_DISCONNECT) != nullptr)
        SetCtrlText(kLang, IDC_WIFI_DISCONNECT, kTextDisconnect);
    if (!m_bWifiCard)
        Notice(kTextNoCard);
    else
        Notice(m_cConnectState == 2 ? kTextConnecting : kTextNotConnected);
    CQMRSettingBase::InitLanguage();
}

void CWifiPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    SetSkinPath(kSkin);
    if (m_pXmlReader != nullptr) {
        WCHAR path[MAX_PATH] = {};
        GetProgramFolderPath(path, MAX_PATH, kLayout);
        stCtrlDataNode* head = nullptr;
        if (path[0] != 0 && m_pXmlReader->ReadCtrlXml(path, &head) > 0)
            for (stCtrlDataNode* node = head; node != nullptr; node = node->pNext)
                CreateCtrlFromData(node->pData, m_nSubPageId);
    }
    HighLightOneBtn(kMenuButton);
}

// ---- controls ----

void CWifiPage::Show(UINT id, BOOL show) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->ShowCtrl(show ? CTRL_SHOW : CTRL_HIDE);
}

void CWifiPage::Enable(UINT id, BOOL enable) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->EnableCtrl(enable);
}

LRESULT CWifiPage::List(UINT command, WPARAM wParam, LPARAM lParam) {
    IQMRCtrlBase* list = GetCtrl(IDC_WIFI_LIST);
    return list != nullptr ? list->SendCtrlCmd(command, wParam, lParam) : -1;
}

void CWifiPage::Notice(int text) {
    if (GetCtrl(IDC_WIFI_NOTICE) != nullptr)
        SetCtrlText(kLang, IDC_WIFI_NOTICE, text);
}

void CWifiPage::InitIECtrls() {
    Show(IDC_WIFI_NOTICE, FALSE);
    m_vtSwitchCtrlIDs.RemoveAll();
    for (UINT id : {6161u, 6162u, 6164u, 6165u, 6166u, 6168u, 6169u, 6197u})
        m_vtSwitchCtrlIDs.Add(id);
    for (UINT id = IDC_WIFI_SIGNAL; id <= kLastSignal; ++id) {
        if (GetCtrl(static_cast<int>(id)) == nullptr)
            continue;
        m_vtSwitchCtrlIDs.Add(id);
        Show(id, FALSE);
    }

    if (GetCtrl(IDC_WIFI_LIST) != nullptr) {
        List(LISTCMD_SETUP260, 0, 0);
        stListColumnData name = {0, 250, 4};
        stListColumnData mark = {1, 80, 4};
        List(LISTCMD_INSERTCOLUMN, reinterpret_cast<WPARAM>(&name), sizeof name);
        List(LISTCMD_INSERTCOLUMN, reinterpret_cast<WPARAM>(&mark), sizeof mark);
        List(LISTCMD_SETITEMHEIGHT, 49, 0);
        List(LISTCMD_SETUP280, 0, 0);
        List(LISTCMD_SETUP281, 1, 1);
    }

    for (int i = 0; i < WIFI_SIGNAL_ICONS; ++i)
        if (IQMRCtrlBase* icon = GetCtrl(IDC_WIFI_SIGNAL + i))
            icon->GetCtrlLayoutRect(&m_rcSignal[i]);

    Enable(IDC_WIFI_KEYBOARD, TRUE);
    SwitchBigCase();
}

void CWifiPage::EnableWifiCtrl(BOOL enable) {
    for (INT_PTR i = 0; i < m_vtSwitchCtrlIDs.GetSize(); ++i)
        Enable(m_vtSwitchCtrlIDs[i], enable);
}

// ---- networks ----

BOOL CWifiPage::IsPrivacy(int encryptStatus, int authMode) {
    // WEP encrypts with its key whatever the authentication: such a network asks for the key as well.
    if (encryptStatus == 0)
        return TRUE;
    return encryptStatus != 1 && authMode != 0;
}

CQMRString CWifiPage::GetPrivacyStr(int encryptStatus, int authMode) {
    if (encryptStatus == 0)
        return CQMRString(L"(WEP)");
    if (encryptStatus == 1)
        return CQMRString(L"(PUBLIC)");
    switch (authMode) {
    case 0:
        return CQMRString(L"(PUBLIC)");
    case 1:
        return CQMRString(L"(SHARED)");
    case 3:
        return CQMRString(L"(WPA)");
    case 4:
        return CQMRString(L"(WPA PSK)");
    case 5:
        return CQMRString(L"(WPA None)");
    case 6:
        return CQMRString(L"(WPA2)");
    case 7:
        return CQMRString(L"(WPA2 PSK)");
    default:
        return CQMRString(L"(WPA WPA2)");
    }
}

int CWifiPage::FindList(const LISTWIFIITEMINFO* record) {
    for (INT_PTR i = 0; i < m_vtWifiItems.GetSize(); ++i)
        if (m_vtWifiItems[i] == record)
            return static_cast<int>(i);
    return -1;
}

// The row is the record's place in m_vtWifiItems, so rows and records stay in step after a removal
// whatever row number the parser gave the record first.
void CWifiPage::AddOrUpdate(LISTWIFIITEMINFO* record) {
    int row = FindList(record);
    const BOOL found = row >= 0;
    if (!found)
        row = static_cast<int>(m_vtWifiItems.Add(record));
    WCHAR line[64];
    swprintf(line, 64, L"[tavo]============bFind = %d\r\n", found ? 1 : 0);
    OutputDebugStringW(line);
    if (GetCtrl(IDC_WIFI_LIST) != nullptr) {
        CQMRString text = BoundedName(*record);
        text += GetPrivacyStr(record->nEncryptStatus, record->nAuthMode);
        if (text.GetLength() > kMaxRowText)
            text = text.Left(kMaxRowText);
        {
            stListItemData item(row, 0, text);
            List(found ? LISTCMD_SETITEMTEXT : LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&item), 16);
        }
        int count = 0;
        List(LISTCMD_GETCOUNT, reinterpret_cast<WPARAM>(&count), 0);
        swprintf(line, 64, L"[-GBN-] iCount = %d\r\n", count);
        OutputDebugStringW(line);
        const WCHAR* mark = record->bConnected != 0 ? GetLanguageFileText(kLang, kTextConnectedMark) : L"";
        stListItemData cell(row, 1, mark);
        List(LISTCMD_SETITEMTEXT, reinterpret_cast<WPARAM>(&cell), 16);
    }
    ShowSignelCtrls();
}

void CWifiPage::Remove(LISTWIFIITEMINFO* record) {
    if (record == nullptr) {
        ForgetNetworks();
    } else {
        int row = FindList(record);
        if (row >= 0) {
            m_vtWifiItems.RemoveAt(row);
            List(LISTCMD_DELETEITEM, static_cast<WPARAM>(row), 0);
        }
    }
    ShowSignelCtrls();
}

void CWifiPage::ForgetNetworks() {
    m_vtWifiItems.RemoveAll();
    List(LISTCMD_DELETEITEM, static_cast<WPARAM>(-1), 0);
}

LRESULT CWifiPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    CSectionLockGuard guard(&m_msgLock);
    if (m_bClosing)
        return 1;
    if (msg == WM_WIFI_INFO)
        OnWifiInfo(wParam, lParam);
    return CQMRSettingBase::WindowProc(msg, wParam, lParam);
}

LRESULT CWifiPage::OnWifiInfo(WPARAM code, LPARAM value) {
    auto* record = reinterpret_cast<LISTWIFIITEMINFO*>(value);
    WCHAR line[160];
    switch (code) {
    case WPARAM_WIFI_ADDLIST:
        if (record != nullptr)
            AddOrUpdate(record);
        break;
    case WPARAM_WIFI_DELLIST:
        swprintf(line, 160, L"[-GBN-] WPARAM_WIFI_DELLIST = %d\r\n", record != nullptr ? 1 : 0);
        OutputDebugStringW(line);
        Remove(record);
        break;
    case WPARAM_WIFI_CARDSTATE: {
        const BOOL card = value != 0;
        swprintf(line, 160,
                 L"----!!!!PQD!!!! WPARAM_WIFI_CARDSTATE  bGet = %d,m_bWifiCard = %d --bFirt = %d--\r\n",
                 card ? 1 : 0, m_bWifiCard ? 1 : 0, bFirt ? 1 : 0);
        OutputDebugStringW(line);
        if (card == m_bWifiCard && !bFirt)
            break;
        bFirt = FALSE;
        m_bWifiCard = card;
        if (card) {
            Show(IDC_WIFI_NOTICE, FALSE);
            EnableWifiCtrl(TRUE);
        } else {
            m_cConnectState = 0;
            m_pConnectedItem = nullptr;
            ForgetNetworks();
            ShowSignelCtrls();
            ShowNoticeInfo();
        }
        break;
    }
    case WPARAM_WIFI_CONNECTITEM:
        m_pConnectedItem = record;
        if (record == nullptr) {
            List(LISTCMD_MARKITEM, static_cast<WPARAM>(-1), 0);
            List(LISTCMD_SELECTITEM, static_cast<WPARAM>(-1), 0);
        } else {
            m_cConnectState = 0;
            ShowWifiConnect();
        }
        break;
    case WPARAM_WIFI_SELROW: {
        // The parser names the row it numbered the network with; after a removal that is no longer the
        // list's row, so the network's record says which row it is now.
        int row = -1;
        for (INT_PTR i = 0; i < m_vtWifiItems.GetSize(); ++i)
            if (m_vtWifiItems[i]->nRow == static_cast<int32_t>(value))
                row = static_cast<int>(i);
        if (row >= 0) {
            List(LISTCMD_MARKITEM, static_cast<WPARAM>(row), 1);
            List(LISTCMD_SELECTITEM, static_cast<WPARAM>(row), 0);
        }
        ShowSignelCtrls();
        break;
    }
    case WPARAM_WIFI_CONNECTSTATE:
        m_cConnectState = static_cast<BYTE>(value & 0xFF);
        m_pConnectedItem = value == 1 ? kConnectedMarker : nullptr;
        ShowWifiConnect();
        break;
    case WPARAM_WIFI_DISCONNSTATE:
        m_cDisconnectState = static_cast<BYTE>(value & 0xFF);
        if (value == 1)
            m_pConnectedItem = nullptr;
        else if (value == 0)
            m_pConnectedItem = kConnectedMarker;
        ShowWifiDisconnet();
        break;
    default:
        break;
    }
    return 0;
}

// ---- signal icons ----

int CWifiPage::SignalLevel(int signal) {
    if (signal < -90)
        return 0;
    if (signal < -81)
        return 1;
    if (signal < -71)
        return 2;
    if (signal < -67)
        return 3;
    return 4;
}

int CWifiPage::SignalImage(int signal, int encryptStatus, int authMode) {
    const int level = SignalLevel(signal);
    const int step = level <= 1 ? 0 : level == 2 ? 1 : 2;
    return IsPrivacy(encryptStatus, authMode) ? step : 3 + step;
}

void CWifiPage::ShowSignelCtrls() {
    int count = 0;
    if (List(LISTCMD_GETCOUNT, reinterpret_cast<WPARAM>(&count), 0) != 0 || count < 1) {
        for (int i = 0; i < WIFI_SIGNAL_ICONS; ++i)
            Show(IDC_WIFI_SIGNAL + i, FALSE);
        return;
    }
    int top = 0;
    List(LISTCMD_GETTOPITEM, reinterpret_cast<WPARAM>(&top), 0);
    for (int i = 0; i < WIFI_SIGNAL_ICONS; ++i) {
        const int row = top + i;
        if (row >= 0 && row < count && row < m_vtWifiItems.GetSize()) {
            const LISTWIFIITEMINFO* r = m_vtWifiItems[row];
            ShowSignelCtrl(i, r->nSignal, r->nEncryptStatus, r->nAuthMode);
        } else {
            Show(IDC_WIFI_SIGNAL + i, FALSE);
        }
    }
}

void CWifiPage::ShowSignelCtrl(int icon, int signal, int encryptStatus, int authMode) {
    if (icon < 0 || icon >= WIFI_SIGNAL_ICONS)
        return;
    IQMRCtrlBase* c = GetCtrl(IDC_WIFI_SIGNAL + icon);
    if (c == nullptr)
        return;
    c->SetCtrlImage(m_szSkinPath, 1, SignalImage(signal, encryptStatus, authMode));
    c->MoveCtrl(&m_rcSignal[icon]);
    c->ShowCtrl(CTRL_SHOW);
}

// ---- notice and timer ----

void CWifiPage::ShowWifiConnect() {
    KillMyTimer();
    Show(IDC_WIFI_NOTICE, m_pConnectedItem == nullptr);
    if (m_bWifiCard && m_cConnectState == 2) {
        Notice(kTextConnecting);
        EnableWifiCtrl(FALSE);
    } else if (m_bWifiCard) {
        AddMyTimer();
        Notice(kTextNotConnected);
        EnableWifiCtrl(TRUE);
    } else {
        Notice(kTextNoCard);
        EnableWifiCtrl(FALSE);
    }
}

void CWifiPage::ShowWifiDisconnet() {
    AddMyTimer();
    Show(IDC_WIFI_NOTICE, m_pConnectedItem != nullptr);
    if (m_bWifiCard && m_cDisconnectState == 2) {
        Notice(kTextDisconnecting);
        EnableWifiCtrl(FALSE);
    } else if (m_bWifiCard) {
        Notice(kTextStillConnected);
        EnableWifiCtrl(TRUE);
    } else {
        Notice(kTextNoCard);
        EnableWifiCtrl(FALSE);
    }
}

void CWifiPage::ShowNoticeInfo() {
    KillMyTimer();
    Notice(kTextNoCard);
    Show(IDC_WIFI_NOTICE, TRUE);
    EnableWifiCtrl(FALSE);
}

void CWifiPage::AddMyTimer() {
    KillMyTimer();
    m_nTimerID = SetTimer(m_hPageWnd, WIFI_TIMER_ID, WIFI_TIMER_MS, &CWifiPage::OnTimer);
}

void CWifiPage::KillMyTimer() {
    if (m_nTimerID != 0)
        KillTimer(m_hPageWnd, m_nTimerID);
    m_nTimerID = 0;
}

void CALLBACK CWifiPage::OnTimer(HWND, UINT, UINT_PTR timerId, DWORD) {
    CWifiPage* page = m_spThis;
    if (page == nullptr || page->m_nTimerID == 0 || timerId != page->m_nTimerID)
        return;
    if (page->m_bWifiCard)
        page->Show(IDC_WIFI_NOTICE, FALSE);
}

// ---- buttons ----

LRESULT CWifiPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LIST_SELECT && wParam == IDC_WIFI_LIST && lParam != -1) {
        // The touched row is the one Connect, Disconnect and the key's OK act on: it is shown selected.
        int row = -1;
        if (List(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&row), 0) == 0 && row >= 0)
            List(LISTCMD_SELECTITEM, static_cast<WPARAM>(row), 0);
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == 0) {
        const UINT id = LOWORD(wParam);
        if (id == IDC_WIFI_PAGEUP || id == IDC_WIFI_PAGEDOWN) {
            const WPARAM down = id == IDC_WIFI_PAGEDOWN ? 1 : 0;
            List(LISTCMD_SCROLLPAGE, down, static_cast<LPARAM>(down));
            ShowSignelCtrls();
        } else if (id == IDC_WIFI_SCAN) {
            if (m_pWifiInfo != nullptr)
                m_pWifiInfo->SendCommand(WM_WIFI_INFO, WIFICMD_SCAN, 0);
        } else if (id == IDC_WIFI_CONNECT) {
            ConnectTouched();
        } else if (id == IDC_WIFI_DISCONNECT) {
            DisconnectTouched();
        } else if (id == IDC_WIFI_NOTICE) {
            if (m_bWifiCard)
                Show(IDC_WIFI_NOTICE, FALSE);
        } else if ((id >= kFirstLetter && id <= IDC_WIFI_KEYBACK) || id == IDC_WIFI_KEYSPACE ||
                   (id >= kFirstSymbolKey && id <= kLastSymbolKey)) {
            OnKeyBroadKey(id);
        } else if (id == IDC_WIFI_KEYOK) {
            ConfirmKey();
        } else if (id == IDC_WIFI_KEYMODE) {
            m_nKeyMode = (m_nKeyMode + 1) % 3;
            SwitchBigCase();
        } else if (id == IDC_WIFI_KEYCLOSE) {
            ShowKeyBoard(FALSE);
        }
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

// The record of the row last touched, when that row is one of the networks.
LISTWIFIITEMINFO* CWifiPage::TouchedRecord(int* row) {
    int r = -1;
    if (List(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&r), 0) != 0)
        r = -1;
    if (row != nullptr)
        *row = r;
    if (r < 0 || r >= m_vtWifiItems.GetSize())
        return nullptr;
    return m_vtWifiItems[r];
}

void CWifiPage::ConnectTouched() {
    LISTWIFIITEMINFO* r = TouchedRecord(nullptr);
    if (r == nullptr)
        return;
    if (IsPrivacy(r->nEncryptStatus, r->nAuthMode) && r->bConnected == 0)
        ShowKeyBoard(TRUE);
    else if (m_pWifiInfo != nullptr)
        m_pWifiInfo->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(r));
}

void CWifiPage::DisconnectTouched() {
    int row = -1;
    LISTWIFIITEMINFO* r = TouchedRecord(&row);
    if (row < 0)
        return;
    stListItemData cell(row, 1, L" ");
    List(LISTCMD_SETITEMTEXT, reinterpret_cast<WPARAM>(&cell), 16);
    if (r != nullptr && r->bConnected != 0 && m_pWifiInfo != nullptr)
        m_pWifiInfo->SendCommand(WM_WIFI_INFO, WIFICMD_DISCONNECT, reinterpret_cast<LPARAM>(r));
}

// The key goes into the network's record only for the connect request; the unit wipes it from there.
void CWifiPage::ConfirmKey() {
    LISTWIFIITEMINFO* r = TouchedRecord(nullptr);
    if (r == nullptr || !IsPrivacy(r->nEncryptStatus, r->nAuthMode) || m_szConnectKey[0] == 0)
        return;
    WipeChars(r->tchKey, WIFI_TEXT_CHARS);
    wcsncpy(r->tchKey, m_szConnectKey, WIFI_TEXT_CHARS - 1);
    if (m_pWifiInfo != nullptr)
        m_pWifiInfo->SendCommand(WM_WIFI_INFO, WIFICMD_CONNECT, reinterpret_cast<LPARAM>(r));
    ShowKeyBoard(FALSE);
}

// ---- keyboard ----

void CWifiPage::WipeKey() {
    WipeChars(m_szConnectKey, MAX_PATH);
}

// The key box shows one mark per typed character, never the key itself.
void CWifiPage::ShowKeyText() {
    IQMRCtrlBase* box = GetCtrl(IDC_WIFI_KEYTEXT);
    if (box == nullptr)
        return;
    WCHAR masked[WIFI_KEY_MAX_CHARS + 1] = {};
    size_t n = wcsnlen(m_szConnectKey, WIFI_KEY_MAX_CHARS);
    for (size_t i = 0; i < n; ++i)
        masked[i] = L'*';
    box->SetText(masked);
}

void CWifiPage::ShowKeyBoard(BOOL show) {
    WipeKey();
    m_bKeyBoardShow = show;
    if (show && m_pCtrlHost != nullptr) {
        // Registered again so the keyboard lies over the list and its icons.
        for (UINT id = IDC_WIFI_KEYBOARD; id <= kLastKeyboardCtrl; ++id) {
            if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id))) {
                m_pCtrlHost->RemoveCtrl(c);
                m_pCtrlHost->AddCtrl(c);
            }
        }
    }
    ShowKeyText();
    for (UINT id : kKeyboardOrder)
        Show(id, show);
    if (m_nKeyMode != 2 || !show) {
        for (int i = 0; i < kSymbolOnlyKeys; ++i)
            Show(kKeyboardOrder[i], FALSE);
    } else {
        SwitchBigCase();
    }
}

void CWifiPage::SwitchBigCase() {
    WCHAR label[8];
    for (UINT id = kFirstDigit; id <= kLastDigit; ++id) {
        if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id))) {
            swprintf(label, 8, L"%d", static_cast<int>(id - kFirstDigit));
            c->SetText(label);
        }
    }
    if (m_nKeyMode == 2) {
        Show(IDC_WIFI_KEYSPACE, FALSE);
        for (const SymbolKey& s : kSymbols) {
            if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(s.id))) {
                swprintf(label, 8, L"%lc", static_cast<wint_t>(s.ch));
                c->SetText(label);
                if (m_bKeyBoardShow)
                    c->ShowCtrl(CTRL_SHOW);
            }
        }
        return;
    }
    if (m_bKeyBoardShow)
        Show(IDC_WIFI_KEYSPACE, TRUE);
    const WCHAR first = m_nKeyMode == 0 ? L'A' : L'a';
    for (UINT id = kFirstLetter; id <= kLastLetter; ++id) {
        if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id))) {
            swprintf(label, 8, L"%lc", static_cast<wint_t>(first + (id - kFirstLetter)));
            c->SetText(label);
        }
    }
    for (int i = 0; i < kSymbolOnlyKeys; ++i)
        Show(kKeyboardOrder[i], FALSE);
}

void CWifiPage::OnKeyBroadKey(UINT id) {
    size_t length = wcsnlen(m_szConnectKey, MAX_PATH);
    WCHAR ch = 0;
    if (id == IDC_WIFI_KEYBACK) {
        if (length > 0)
            m_szConnectKey[length - 1] = 0;
    } else if (id == IDC_WIFI_KEYSPACE) {
        ch = L' ';
    } else if (id >= kFirstDigit && id <= kLastDigit) {
        ch = static_cast<WCHAR>(L'0' + (id - kFirstDigit));
    } else if (IsLetter(id)) {
        if (m_nKeyMode == 2)
            ch = SymbolOf(id);
        else
            ch = static_cast<WCHAR>((m_nKeyMode == 0 ? L'A' : L'a') + (id - kFirstLetter));
    } else if (id >= kFirstSymbolKey && id <= kLastSymbolKey) {
        ch = SymbolOf(id);
    } else {
        return;
    }
    if (ch != 0 && length < WIFI_KEY_MAX_CHARS) {
        m_szConnectKey[length] = ch;
        m_szConnectKey[length + 1] = 0;
    }
    ShowKeyText();
}
