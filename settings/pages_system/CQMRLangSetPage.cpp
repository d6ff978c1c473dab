// CQMRLangSetPage: the language sub-page, the host's UI languages as rows and the delayed switch.
#include "CQMRLangSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <dbgapi.h>

#include "IniSectionFile.h"
#include "ProgramFolder.h"
#include "RectHelpers.h"
#include "WindowlessTimer.h"

#include <new>

namespace {

// Lists the host's languages as touchable rows and switches the host's language a moment after a
// touch. InitPage fetches the names, keys and current language, CreateCtrls builds a fixed set of
// rows and one flag button per language, and MoveLangBtns lays one page of names over the rows.
// LanguageOfRow undoes that mapping for touches. A choice sets m_nSelLang and restarts a single
// timer, whose callback changes the language and sends its position in the country file. A new
// language report brings the page of the host's current language into view.
const WCHAR kSkinFile[] = L"SettingLang.QSkin";
const WCHAR kFlagSkinFile[] = L"guoqi.QSkin";
const WCHAR kLangFile[] = L"SettingLang.lng";
const WCHAR kCountryFile[] = L"CountryName.lng";
const WCHAR kCountrySection[] = L"CountryName";
const int kTitleText = 67;
const UINT kMenuButton = 1543; // the main menu's language button
const UINT kCmdLanguageList = 1003;

const COLORREF kRowText = 0xFEFEFE;
const COLORREF kRowTextDown = 0xFFFFFF;
const COLORREF kRowTextCurrent = 0xFF8000; // shown by a disabled row
const UINT kRowTextFormat = 37;

RECT RowRect(int row) {
    // Rows follow each other without a gap: row 0 spans 61 to 118 and row 1 spans 118 to 175. The
    // same rectangle places the button and, in MoveLangBtns, its text.
    return RECT{195, 61 + 57 * row, 785, 118 + 57 * row};
}

UINT RowId(int row) {
    return IDC_LANG_ROW_FIRST + static_cast<UINT>(row);
}

} // namespace

CQMRLangSetPage* CQMRLangSetPage::m_pLangSetPage = nullptr;

CQMRLangSetPage::CQMRLangSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 8;
    // The timer callback receives no pointer to its page and finds it through this static, so only
    // the page constructed last is served.
    m_pLangSetPage = this;
    GetAllLanguage();
}

CQMRSettingBase* NewLangSetPage() {
    return new (std::nothrow) CQMRLangSetPage;
}

CQMRLangSetPage::~CQMRLangSetPage() {
    KillLanguageTimer();
    m_pRegisteredParser.Close();
    if (m_pImageLoader != nullptr) {
        m_pImageLoader->Release();
        m_pImageLoader = nullptr;
    }
    m_vtPCtrlGuoqi.clear(); // the controls are the framework's
    // A newer page may already have taken the static over, so it is cleared only while it still
    // names this one.
    if (m_pLangSetPage == this)
        m_pLangSetPage = nullptr;
}

LRESULT CQMRLangSetPage::AddInterfacePointer(void* pInterface, int kind) {
    if (kind == QMR_IFKIND_IMAGELOADER && pInterface != nullptr) {
        IQMRImageLoader* loader = static_cast<IQMRImageLoader*>(pInterface);
        // The new reference is taken before the old one is dropped, so being handed the same
        // loader twice cannot destroy it in between. Until a loader has arrived
        // GetCountryNameIndex gives -1.
        loader->AddRef();
        if (m_pImageLoader != nullptr)
            m_pImageLoader->Release();
        m_pImageLoader = loader;
    }
    return CQMRSettingBase::AddInterfacePointer(pInterface, kind);
}

int CQMRLangSetPage::InitPage() {
    m_pRegisteredParser.Attach(m_pCommParser, this); // nothing without a common parser or when done already
    if (m_spProcessor != nullptr) {
        IQMRProcessorCmd* cmd = nullptr;
        if (SUCCEEDED(m_spProcessor->QueryInterface(IID_IQMRProcessorCmd, reinterpret_cast<void**>(&cmd))) &&
            cmd != nullptr) {
            cmd->SendProcessorCmd(kCmdLanguageList, 0, 0);
            cmd->Release();
        }
        IQMRLanguageList* list = nullptr;
        if (SUCCEEDED(m_spProcessor->QueryInterface(IID_IQMRLanguageList, reinterpret_cast<void**>(&list))) &&
            list != nullptr) {
            m_arLangNames.RemoveAll();
            m_arLangKeys.RemoveAll();
            m_szCurLang[0] = L'\0';
            if (FAILED(list->GetLanguageList(m_arLangNames, m_szCurLang, m_arLangKeys)))
                m_szCurLang[0] = L'\0';
            m_szCurLang[MAX_PATH - 1] = L'\0';
            list->Release();
            // One flag button id per language: the page offers the first ones only.
            if (m_arLangNames.GetSize() > LANG_MAX_LANGUAGES)
                m_arLangNames.SetSize(LANG_MAX_LANGUAGES);
            // The keys are cut separately because their number may differ from that of the names;
            // CreateCtrls uses an empty key for a name without one.
            if (m_arLangKeys.GetSize() > LANG_MAX_LANGUAGES)
                m_arLangKeys.SetSize(LANG_MAX_LANGUAGES);
        }
    }
    return CQMRSettingBase::InitPage();
}

int CQMRLangSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRLangSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

void CQMRLangSetPage::InitLanguage() {
    CQMRSettingBase::InitLanguage();
}

LRESULT CQMRLangSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        const int n = LanguageCount();
        const UINT id = static_cast<UINT>(wParam);
        if (id == IDC_LANG_ROWS_UP) {
            if (n > LANG_ROWS && m_nShowBtnsIdx > 3) {
                m_nShowBtnsIdx -= LANG_ROWS_WITH_ARROWS;
                MoveLangBtns();
            }
        } else if (id == IDC_LANG_ROWS_DOWN) {
            // The quotient is the last page: with 10 languages at 4 to a page it would be 9 / 4 =
            // 2. The index may step past the last language here; only the page it falls on
            // matters, and MoveLangBtns stops at the last name.
            if (n > LANG_ROWS && m_nRowPage < (n - 1) / LANG_ROWS_WITH_ARROWS) {
                m_nShowBtnsIdx += LANG_ROWS_WITH_ARROWS;
                MoveLangBtns();
            }
        } else if (id >= IDC_LANG_FLAG_FIRST && id < IDC_LANG_FLAG_FIRST + LANG_MAX_LANGUAGES) {
            ChooseLanguage(static_cast<int>(id - IDC_LANG_FLAG_FIRST));
        } else if (id >= IDC_LANG_ROW_FIRST && id < IDC_LANG_ROW_FIRST + LANG_ROWS) {
            OnRowTouched(id);
        }
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRLangSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMM_INFO && wParam == WPARAM_COMM_LANGUAGE)
        OnLanguageReport(lParam);
    else if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

LRESULT CQMRLangSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    return CQMRSettingBase::OnSettingInfo(kind, record);
}

void CQMRLangSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(kSkinFile);
    // The flag skin path has to be set before the flag buttons are made, since GetCountryNameIndex
    // looks their images up in it.
    if (GetProgramFolderPath(m_szFlagSkin, MAX_PATH, kFlagSkinFile) == 0)
        m_szFlagSkin[0] = L'\0';

    RECT rect;
    SetRectFromSize(&rect, 195, 60, 590, 346);
    IQMRCtrlBase* ctrl = nullptr;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
               CTRLTYPE_PICTURE, IDC_LANG_LIST_BACKGROUND, &rect, m_szSkinPath, std::vector<int>{0});

    const LOGFONTW font = PageFont(24, 500);
    for (int row = 0; row < LANG_ROWS; ++row) {
        rect = RowRect(row);
        ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
                   CTRLTYPE_BUTTON, RowId(row), &rect, m_szSkinPath, std::vector<int>{7, 5, 7, 6});
        if (ctrl == nullptr)
            continue;
        ctrl->SetCtrlFont(1, &font);
        // The last colour belongs to the disabled state, because the selected language is marked
        // by disabling its row.
        ctrl->SetCtrlColors(4, kRowText, kRowTextDown, kRowText, kRowTextCurrent);
        ctrl->SetTextFormat(kRowTextFormat);
    }

    m_vtPCtrlGuoqi.clear();
    const int n = LanguageCount();
    for (int j = 0; j < n; ++j) {
        const CString key = j < m_arLangKeys.GetSize() ? m_arLangKeys[j] : CString();
        const int image = GetCountryNameIndex(key);
        SetRectFromSize(&rect, 195, 60, 590, 346);
        ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
                   CTRLTYPE_BUTTON, IDC_LANG_FLAG_FIRST + static_cast<UINT>(j), &rect, m_szFlagSkin,
                   std::vector<int>{image, image});
        // Names are compared exactly, case included. The match is recorded before the control is
        // tested, so the list opens on the current language's page even if its flag button could
        // not be created.
        if (m_arLangNames[j].Compare(m_szCurLang) == 0) {
            m_nSelLang = j;
            m_nShowBtnsIdx = j;
        }
        if (ctrl == nullptr)
            continue;
        // Buttons that failed are left out, so a place in this vector is not a language number.
        // MoveLangBtns therefore looks up a particular language's flag by id.
        m_vtPCtrlGuoqi.push_back(ctrl);
        ctrl->EnableCtrl(FALSE);
    }

    const struct {
        UINT id;
        int top;
        int normal, down;
    } arrows[] = {{IDC_LANG_ROWS_UP, 62, 4, 3}, {IDC_LANG_ROWS_DOWN, 347, 2, 1}};
    // The arrows lie over the first and last rows, so a paged list uses only the rows between
    // them. They are created in any case and hidden when all languages fit.
    for (const auto& arrow : arrows) {
        SetRectFromSize(&rect, 197, arrow.top, 590, 57);
        ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
                   CTRLTYPE_BUTTON, arrow.id, &rect, m_szSkinPath,
                   std::vector<int>{arrow.normal, arrow.down});
        if (ctrl != nullptr && n <= LANG_ROWS)
            ctrl->ShowCtrl(CTRL_HIDE);
    }

    // The rows and flags must exist by now: this fills the rows and shrinks each flag button from
    // the full list area to an empty rectangle.
    MoveLangBtns();
    ShowOnePage(kMenuButton);
}

void CQMRLangSetPage::GetAllLanguage() {
    // The order of the file matters: SendLangIndexToMcu sends a name's place in this array, so
    // moving an entry in the file changes the number sent. Without the file the array stays empty
    // and nothing is sent.
    m_arCountryNames.RemoveAll();
    WCHAR path[MAX_PATH] = {};
    if (GetProgramFolderPath(path, MAX_PATH, kCountryFile) == 0)
        return;
    CStringArray keys;
    GetIniSectionKeys(keys, kCountrySection, path);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        m_arCountryNames.Add(ReadIniString(kCountrySection, keys[i], keys[i], path));
}

int CQMRLangSetPage::GetCountryNameIndex(const WCHAR* name) {
    if (m_pImageLoader == nullptr || name == nullptr)
        return -1;
    IQMRSkinIndex* index = nullptr;
    if (FAILED(m_pImageLoader->QueryInterface(IID_IQMRSkinIndex, reinterpret_cast<void**>(&index))) ||
        index == nullptr)
        return -1;
    const int image = index->GetQSkinImageIndex(m_szFlagSkin, name, 0);
    index->Release();
    return image;
}

void CQMRLangSetPage::MoveLangBtns() {
    RECT empty = {0, 0, 0, 0};
    for (IQMRCtrlBase* flag : m_vtPCtrlGuoqi)
        flag->MoveCtrl(&empty);
    NKDbgPrintfW(
        L"------!!!!!---CQMRLangSetPage::MoveLangBtns---m_nShowBtnsIdx=%d  m_vtPCtrlGuoqi.size()=%d ----\r\n",
        m_nShowBtnsIdx, static_cast<int>(m_vtPCtrlGuoqi.size()));

    const int n = LanguageCount();
    // Turns the language index into a page. At 4 to a page, language 6 is on page 6 / 4 = 1, which
    // holds languages 4 to 7.
    if (m_nShowBtnsIdx < 1)
        m_nRowPage = 0;
    else
        m_nRowPage = n <= LANG_ROWS ? m_nShowBtnsIdx / LANG_ROWS : m_nShowBtnsIdx / LANG_ROWS_WITH_ARROWS;

    // Every row is blanked first, so a short last page leaves no names of the previous page
    // behind.
    for (int row = 0; row < LANG_ROWS; ++row) {
        if (IQMRCtrlBase* ctrl = GetCtrlById(static_cast<int>(RowId(row)))) {
            ctrl->ShowCtrl(CTRL_HIDE);
            ctrl->SetTextRect(&empty);
        }
    }

    const bool arrows = n > LANG_ROWS;
    const int perPage = arrows ? LANG_ROWS_WITH_ARROWS : LANG_ROWS;
    for (int l = perPage * m_nRowPage; l < perPage * (m_nRowPage + 1) && l < n; ++l) {
        // With arrows the names start one row lower: at 4 to a page, language 6 goes to row 6 % 4
        // + 1 = 3.
        const int row = arrows ? l % LANG_ROWS_WITH_ARROWS + 1 : l % LANG_ROWS;
        if (IQMRCtrlBase* ctrl = GetCtrlById(static_cast<int>(RowId(row)))) {
            RECT text = RowRect(row);
            ctrl->SetTextRect(&text);
            ctrl->EnableCtrl(TRUE);
            ctrl->ShowCtrl(CTRL_SHOW);
            ctrl->SetText(m_arLangNames[l]);
        }
        if (IQMRCtrlBase* flag = GetCtrlById(IDC_LANG_FLAG_FIRST + l))
            flag->MoveCtrl(&empty);
    }

    // This has to follow the loop above, which enables each row it fills. If the selected language
    // is on another page, no filled row is marked.
    for (int row = 0; row < LANG_ROWS; ++row) {
        if (LanguageOfRow(RowId(row)) == m_nSelLang) {
            if (IQMRCtrlBase* ctrl = GetCtrlById(static_cast<int>(RowId(row))))
                ctrl->EnableCtrl(FALSE);
        }
    }
}

int CQMRLangSetPage::LanguageOfRow(UINT rowId) const {
    // The inverse of the row choice in MoveLangBtns, so the two must change together. At 4 to a
    // page, row 3 of page 1 gives 3 - 1 + 4 = 6. Rows under the arrows and rows past the last
    // language give -1.
    const int n = LanguageCount();
    int language = -1;
    if (n <= LANG_ROWS) {
        if (rowId >= IDC_LANG_ROW_FIRST && rowId < IDC_LANG_ROW_FIRST + LANG_ROWS)
            language = static_cast<int>(rowId - IDC_LANG_ROW_FIRST) + LANG_ROWS * m_nRowPage;
    } else if (rowId > IDC_LANG_ROW_FIRST && rowId <= IDC_LANG_ROW_FIRST + LANG_ROWS_WITH_ARROWS) {
        // The first and last rows give way to the arrows.
        language = static_cast<int>(rowId - IDC_LANG_ROW_FIRST - 1) + LANG_ROWS_WITH_ARROWS * m_nRowPage;
    }
    return language >= 0 && language < n ? language : -1;
}

void CQMRLangSetPage::ChooseLanguage(int language) {
    NKDbgPrintfW(L"---CQMRLangSetPage---SetLanguage----%d----\r\n", language);
    m_nSelLang = language;
    // Each choice replaces the running timer, so several quick touches end in one switch, to the
    // language touched last.
    KillLanguageTimer();
    m_nLangTimer = SetTimer(nullptr, 0, LANG_TIMER_MS, &CQMRLangSetPage::OnSetLanguageTimer);
}

void CQMRLangSetPage::OnRowTouched(UINT rowId) {
    const int language = LanguageOfRow(rowId);
    if (language < 0)
        return;
    ChooseLanguage(language);
    // The page itself does not change, so the names stay and only the marking moves to the touched
    // row.
    for (int row = 0; row < LANG_ROWS; ++row) {
        if (LanguageOfRow(RowId(row)) < 0)
            continue;
        if (IQMRCtrlBase* ctrl = GetCtrlById(static_cast<int>(RowId(row))))
            ctrl->EnableCtrl(RowId(row) == rowId ? FALSE : TRUE);
    }
}

void CQMRLangSetPage::KillLanguageTimer() {
    StopWindowlessTimer(m_nLangTimer);
}

void CALLBACK CQMRLangSetPage::OnSetLanguageTimer(HWND, UINT, UINT_PTR timerId, DWORD) {
    CQMRLangSetPage* page = m_pLangSetPage;
    // Stopping a timer does not remove a WM_TIMER already in the queue, so a late call from a
    // replaced timer is recognised by its id and ignored.
    if (page == nullptr || timerId == 0 || timerId != page->m_nLangTimer)
        return;
    // A timer set with SetTimer repeats until stopped; ending it before the switch makes it fire
    // once per choice.
    page->KillLanguageTimer();
    if (m_spProcessor == nullptr)
        return;
    NKDbgPrintfW(L"-----OnSetLanguageTimer---%d---\r\n", page->m_nSelLang);
    // The range is tested here because a flag command accepts ids up to LANG_MAX_LANGUAGES,
    // whatever the list holds, and InitPage may have refilled the list since the choice.
    if (page->m_nSelLang >= 0 && page->m_nSelLang < page->LanguageCount()) {
        m_spProcessor->ChangeLanguage(page->m_arLangNames[page->m_nSelLang]);
        page->SendLangIndexToMcu();
    }
}

int CQMRLangSetPage::SendLangIndexToMcu() {
    if (m_spProcessor == nullptr)
        return 0;
    CStringArray scratch;
    WCHAR name[256] = {};
    // The host is asked for its language by name because m_nSelLang counts the host's list, while
    // the number sent counts entries of the country file. A name absent from that file sends
    // nothing.
    if (FAILED(m_spProcessor->GetCurLanguage(scratch, name)))
        return 0;
    name[255] = L'\0';
    // A report of the position may come back inside SendCommand; the list is not changed by it.
    const INT_PTR count = m_arCountryNames.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        if (m_arCountryNames[i].Compare(name) != 0)
            continue;
        if (m_pCommParser != nullptr)
            m_pCommParser->SendCommand(COMM_CMD_LANGUAGE, static_cast<WPARAM>(i), static_cast<LPARAM>(i));
        NKDbgPrintfW(L"---PQD--CQMRLangSetPage-SendLangIndexToMcu---%d -%s--\r\n", static_cast<int>(i), name);
    }
    return 0;
}

void CQMRLangSetPage::OnLanguageReport(LPARAM value) {
    const int position = static_cast<int>(value);
    // The reported position serves only to drop repeats; the language itself is read from the host
    // below. It is recorded before the host is tested, so a report that arrives without a host
    // also counts as seen.
    if (position == m_nLastLangReport)
        return;
    m_nLastLangReport = position;
    if (m_spProcessor == nullptr)
        return;
    CStringArray scratch;
    WCHAR name[256] = {};
    if (SUCCEEDED(m_spProcessor->GetCurLanguage(scratch, name))) {
        name[255] = L'\0';
        for (int j = 0; j < LanguageCount(); ++j)
            if (m_arLangNames[j].Compare(name) == 0)
                m_nShowBtnsIdx = j;
    }
    // Runs even when no name matched, and then lays out the page that m_nShowBtnsIdx already
    // pointed to.
    MoveLangBtns();
}
