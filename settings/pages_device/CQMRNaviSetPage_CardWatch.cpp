// CQMRNaviSetPage: the storage-card watch thread and the list view of the media index's folders.
#include "CQMRNaviSetPage.h"

#include <QMRCtrlCmd.h>
#include <QMRListItemData.h>

#include <dbgapi.h>

#include <vector>

namespace {

const int kList = 1618;
const int kPrompt = 1619;
const int kScrollCtrls[] = {1621, 1622, 1623}; // page up, page down, scroll bar

bool FolderExists(const CString& folder) {
    const DWORD attributes = folder.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

// ---- The watch thread

// Notes the card's coming and going; what the page does about it runs on the window thread (posted), so
// the page's strings and its index are only touched there. The thread handle is the page's to close.
DWORD WINAPI CQMRNaviSetPage::MonitorDirProc(void* param) {
    auto* page = static_cast<CQMRNaviSetPage*>(param);
    const CString card(page->RetrieveSDPath());
    PostMessageW(page->m_hPageWnd, WM_NAVI_CARDWATCH, CARDWATCH_STARTED, 0);
    HANDLE notify =
        FindFirstChangeNotificationW(L"\\", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    if (notify == INVALID_HANDLE_VALUE || notify == nullptr) {
        NKDbgPrintfA("[RX]--->FindFirstChangeNotification INVALID_HANDLE_VALUEINVALID_HANDLE_VALUE\r\n");
        return 0;
    }
    page->m_hDirNotify = notify;
    m_sbSdRemove = FolderExists(card) ? 0 : 1;
    const HANDLE waits[2] = {notify, page->m_hMonitorStop};
    while (page->m_bMonitorRun.load()) {
        const DWORD result = WaitForMultipleObjects(2, waits, FALSE, page->m_dwWatchWaitMs);
        if (result == WAIT_TIMEOUT)
            continue;
        if (result != WAIT_OBJECT_0)
            break; // the stop event, or a wait that failed
        const bool present = FolderExists(card);
        if (m_sbSdRemove && present) {
            m_sbSdRemove = 0;
            NKDbgPrintfW(L"SD Card Is In!!!!!!!!!!!\n");
            PostMessageW(page->m_hPageWnd, WM_NAVI_CARDWATCH, CARDWATCH_CARD_IN, 0);
        } else if (!m_sbSdRemove && !present) {
            m_sbSdRemove = 1;
            NKDbgPrintfW(L"SD Card Is Remove!!!!!!!!!!!\n");
            PostMessageW(page->m_hPageWnd, WM_NAVI_CARDWATCH, CARDWATCH_CARD_OUT, 0);
        }
        if (!FindNextChangeNotification(notify)) {
            NKDbgPrintfA("[RX]--->FindNextChangeNotification 000\r\n");
            break;
        }
    }
    page->m_hDirNotify = nullptr;
    FindCloseChangeNotification(notify);
    return 0;
}

// Window thread: the watch started, or saw the card come or go. A change stops a search of the old card
// first; the busy flag is set only for a search that was accepted. A notice left over from a page whose
// watch has gone finds no watch here and does nothing.
void CQMRNaviSetPage::OnCardWatch(WPARAM change) {
    if (m_hMonitorThread == nullptr || !m_bMonitorRun.load())
        return;
    if (change != CARDWATCH_STARTED)
        m_MediaList.StopSearch();
    if (m_MediaList.StartSearch(m_hPageWnd, CString(RetrieveSDPath()), CMediaFileList::MEDIA_ALL))
        m_bScanning = 1;
    if (change == CARDWATCH_CARD_OUT)
        m_strCurFolder = m_strRootFolder;
}

// ---- The indexed list view (window thread)

void CQMRNaviSetPage::OnFileEnumEnd() {
    // The notice of a search that a newer one replaced: the newer one's notice is still to come.
    if (m_MediaList.IsSearching())
        return;
    m_bScanning = 0;
    UpdateList();
}

int CQMRNaviSetPage::UpdateList() {
    if (m_strCurFolder.IsEmpty())
        return 0;
    if (UpdateFile(m_strCurFolder, CMediaFileList::MEDIA_TYPE0))
        return 0;
    ShowFileBrowse(0);
    Show(kPrompt, CTRL_HIDE);
    return 0;
}

BOOL CQMRNaviSetPage::UpdateFile(const wchar_t* folder, CMediaFileList::MediaType type) {
    ClearList();
    if (folder == nullptr || !m_MediaList.GetFolderItems(folder, m_lstFolderItems, type))
        return FALSE;
    bool added = false;
    // Every folder but the page's root has the way up, the card's top folder too.
    const CString shown(folder);
    if (shown.CompareNoCase(m_strRootFolder) != 0) {
        AddListItem(shown + L"\\..", NAVIROW_PARENT, MEDIAITEM_SUBFOLDER);
        added = true;
    }
    for (const stMediaFileItem& item : m_lstFolderItems) {
        AddListItem(item.path, item.folder ? NAVIROW_FOLDER : NAVIROW_FILE, item.index);
        added = true;
    }
    return added ? TRUE : FALSE;
}

int CQMRNaviSetPage::ClearList() {
    if (IQMRCtrlBase* list = GetCtrl(kList))
        list->SendCtrlCmd(LISTCMD_DELETEITEM, static_cast<WPARAM>(-1), 0);
    for (int id : kScrollCtrls)
        Show(id, CTRL_HIDE);
    return 0;
}

int CQMRNaviSetPage::AddListItem(const wchar_t* path, int kind, int number) {
    IQMRCtrlBase* list = GetCtrl(kList);
    if (list == nullptr || path == nullptr)
        return 0;
    const int length = static_cast<int>(wcslen(path));
    std::vector<wchar_t> name(static_cast<size_t>(length) + 1);
    ExtractFileName(path, name.data(), length + 1);
    CString display;
    if (number < 0)
        display = name.data();
    else
        display.Format(L"%d:%s", number + 1, name.data());
    stListItemData row(-1, -1, display);
    row.nData = kind;
    list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), sizeof(row));
    stListItemData fullPath(-1, 1, path);
    list->SendCtrlCmd(LISTCMD_SETITEMTEXT, reinterpret_cast<WPARAM>(&fullPath), sizeof(fullPath));
    CString numberText;
    numberText.Format(L"%d", number);
    stListItemData numberCell(-1, 2, numberText);
    list->SendCtrlCmd(LISTCMD_SETITEMTEXT, reinterpret_cast<WPARAM>(&numberCell), sizeof(numberCell));
    return 0;
}

// The rows show whole paths: the "name" is the path, cut to the buffer when it must be.
int CQMRNaviSetPage::ExtractFileName(const wchar_t* path, wchar_t* out, int size) {
    if (path == nullptr || out == nullptr || size <= 0)
        return 0;
    wcsncpy(out, path, static_cast<size_t>(size) - 1);
    out[size - 1] = L'\0';
    return 0;
}

void CQMRNaviSetPage::FileListCursel() {
    IQMRCtrlBase* list = GetCtrl(kList);
    int row = -1;
    int kind = 0;
    if (list == nullptr || list->SendCtrlCmd(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&row), 0) != 0 ||
        list->SendCtrlCmd(LISTCMD_GETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&kind)) !=
            0)
        return;
    stListItemData cell(row, 1, nullptr);
    list->SendCtrlCmd(LISTCMD_GETITEM, reinterpret_cast<WPARAM>(&cell), sizeof(cell));
    const CString path(cell.pszText != nullptr ? cell.pszText : L"");
    if (kind == NAVIROW_FOLDER) {
        m_strCurFolder = path;
        UpdateList();
    } else if (kind == NAVIROW_FILE) {
        CString ending = path.Right(4);
        ending.MakeLower();
        // As a program chosen in the browser: stored through the host, the button shows what it kept.
        if (ending == L".exe")
            OnProgramChosen(path);
    } else if (kind == NAVIROW_PARENT) {
        const int cut = m_strCurFolder.ReverseFind(L'\\');
        m_strCurFolder = cut < 0 ? CString() : m_strCurFolder.Left(cut);
        UpdateList();
    }
}

// The browser's rows leave column 1 empty; the index view's hold the full path there.
bool CQMRNaviSetPage::IndexRowChosen() {
    IQMRCtrlBase* list = GetCtrl(kList);
    int row = -1;
    if (list == nullptr || list->SendCtrlCmd(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&row), 0) != 0)
        return false;
    stListItemData cell(row, 1, nullptr);
    return list->SendCtrlCmd(LISTCMD_GETITEM, reinterpret_cast<WPARAM>(&cell), sizeof(cell)) == 0 &&
           cell.pszText != nullptr && cell.pszText[0] != 0;
}
