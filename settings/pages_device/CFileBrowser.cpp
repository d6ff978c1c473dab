// CFileBrowser: filter tokens, folder and storage-root listings, the list rows, row choices and the card
// poll.
#include "CFileBrowser.h"

#include <windows.h>

#include <QMRCtrlCmd.h>
#include <QMRListItemData.h>

#include "StorageProfileFolder.h"
#include "WindowlessTimer.h"

CFileBrowser* g_pFileBrowser = nullptr;

namespace {

const CString g_strDeviceRoot(L"\\Device");
const CString g_strNandFlashAll(L"\\NANDFlash\\*.*");
const CString g_strHiddenFolderName(L"$HXP$");

const WCHAR kCardFolder[] = L"\\Storagecard";
const WCHAR kProfiles[] = L"System\\StorageManager\\Profiles";
const WCHAR kAllFiles[] = L"*.*";
const WCHAR kParentName[] = L"[..]";

// Profiles that are the unit's own flash volumes, never a storage root.
const WCHAR* const kFlashProfiles[] = {L"BinFLASH", L"QMRFLASH", L"NANDFLASH", L"FlashDrv"};

// Folder, system and hidden, nothing else: the card's own system folders.
constexpr DWORD kSystemFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;

constexpr UINT kPollEventId = 1;
constexpr UINT kPollMs = 1000;
// More rows than fit in the list: the page buttons and scroll bar show.
constexpr int kRowsShown = 6;
constexpr int kNumberedInstances = 5;

bool IsFolder(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFlashProfile(const WCHAR* name) {
    for (const WCHAR* flash : kFlashProfiles)
        if (_wcsicmp(name, flash) == 0)
            return true;
    return false;
}

// A profile's folder as the browser takes it: at most 259 characters, empty when missing.
CString ProfileFolder(LPCWSTR profile) {
    CString folder;
    ReadStorageProfileFolder(profile, folder, MAX_PATH - 1);
    return folder;
}

void Keep(IQMRCtrlBase*& held, IQMRCtrlBase* given) {
    if (given == nullptr)
        return;
    given->AddRef();
    if (held != nullptr)
        held->Release();
    held = given;
}

void Drop(IQMRCtrlBase*& held) {
    if (held != nullptr)
        held->Release();
    held = nullptr;
}

} // namespace

CFileBrowser::CFileBrowser() : m_strRoot(kCardFolder) {
    g_pFileBrowser = this;
}

CFileBrowser::~CFileBrowser() {
    Drop(m_pList);
    Drop(m_pScrollBar);
    Drop(m_pBtnUp);
    Drop(m_pBtnDown);
    StopWindowlessTimer(m_nPollTimer);
    // A later poll must not reach a browser that is gone.
    if (g_pFileBrowser == this)
        g_pFileBrowser = nullptr;
}

void CFileBrowser::Setup(IQMRCtrlBase* list, IQMRCtrlBase* up, IQMRCtrlBase* down, IQMRCtrlBase* scrollBar,
                         const CString& filter, PFN_BROWSECALLBACK callback) {
    Keep(m_pList, list);
    Keep(m_pBtnUp, up);
    Keep(m_pBtnDown, down);
    Keep(m_pScrollBar, scrollBar);
    m_pfnCallback = callback;
    m_strFilter = filter;
    ParseFilter(m_strFilter);
    if (m_nPollTimer == 0)
        m_nPollTimer = SetTimer(nullptr, kPollEventId, kPollMs, CardPollTimerProc);
}

// ---- filter ----

// Tokens end at "|"; an empty token or "*.*" stands alone for every file. Characters after the last "|"
// are no token. A token is kept whole, however long.
void CFileBrowser::ParseFilter(const CString& text) {
    if (text.IsEmpty())
        return;
    m_arFilterTokens.RemoveAll();
    CString token;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text.GetAt(i);
        if (c != L'|') {
            token.AppendChar(c);
            continue;
        }
        if (token.IsEmpty() || token.CompareNoCase(kAllFiles) == 0) {
            m_arFilterTokens.RemoveAll();
            m_arFilterTokens.Add(token);
            return;
        }
        m_arFilterTokens.Add(token);
        token.Empty();
    }
}

CString CFileBrowser::GetFileExtension(const CString& name) {
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

BOOL CFileBrowser::MatchExtension(const CString& extension) const {
    if (extension.IsEmpty())
        return FALSE;
    for (INT_PTR i = 0; i < m_arFilterTokens.GetSize(); ++i)
        if (m_arFilterTokens.GetAt(i).CompareNoCase(extension) == 0)
            return TRUE;
    return FALSE;
}

BOOL CFileBrowser::AcceptsFile(const CString& name) const {
    if (m_arFilterTokens.GetSize() == 0)
        return FALSE;
    return m_arFilterTokens.GetAt(0).CompareNoCase(kAllFiles) == 0 || MatchExtension(GetFileExtension(name));
}

// ---- listings ----

void CFileBrowser::Browse(const CString& folder) {
    m_strCurFolder = folder;
    CBrowseListing listing;
    if (folder.CompareNoCase(g_strDeviceRoot) == 0) {
        ListStorageRoots(listing);
        FillList(listing);
    } else if (ListFolder(folder + L"\\" + kAllFiles, listing)) {
        FillList(listing);
    }
}

// The parent entry (except in the card's top folder), then the folders, then the accepted files, each group
// in the order the file system gives them.
BOOL CFileBrowser::ListFolder(const CString& pattern, CBrowseListing& listing) const {
    if (pattern.IsEmpty())
        return FALSE;
    listing.RemoveAll();
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW(pattern, &found);
    INT_PTR folderEnd = 0;
    if (pattern.CompareNoCase(m_strRoot + L"\\" + kAllFiles) != 0) {
        listing.Add(stBrowseItem(kParentName, BROWSE_ITEM_PARENT));
        folderEnd = 1;
    }
    const bool flashTop = pattern.CompareNoCase(g_strNandFlashAll) == 0;
    if (search == INVALID_HANDLE_VALUE)
        return TRUE; // a folder that cannot be searched (a card that has gone) lists no entries
    do {
        const CString name(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (name == L"." || name == L".." || found.dwFileAttributes == kSystemFolder)
                continue;
            if (flashTop && name.CompareNoCase(g_strHiddenFolderName) == 0)
                continue;
            listing.InsertAt(folderEnd++, stBrowseItem(name, BROWSE_ITEM_FOLDER));
        } else if (AcceptsFile(name)) {
            listing.Add(stBrowseItem(name, BROWSE_ITEM_FILE));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return TRUE;
}

// The folders of the storage manager's profiles that exist, without the flash volumes; a card that is
// both an MMC and an SD card is listed once, as the MMC.
BOOL CFileBrowser::ListStorageRoots(CBrowseListing& listing) const {
    listing.RemoveAll();
    const bool mmcCard = ProfileFolder(L"MMC").CompareNoCase(L"StorageCard") == 0;
    int lastMmcIndex = -1;
    const bool numbered = m_strFilter != L"exe|";

    HKEY profiles = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfiles, 0, KEY_READ, &profiles) != ERROR_SUCCESS)
        return FALSE;
    auto addNumbered = [&listing](const CString& folder, int first, int last, int* lastFound) {
        for (int n = first; n <= last; ++n) {
            CString name;
            name.Format(L"%s%d", folder, n);
            if (!IsFolder(name))
                continue;
            if (lastFound != nullptr)
                *lastFound = n;
            listing.Add(stBrowseItem(name, BROWSE_ITEM_FOLDER));
        }
    };
    for (DWORD index = 0;; ++index) {
        WCHAR name[MAX_PATH] = {0};
        DWORD length = MAX_PATH;
        if (RegEnumKeyExW(profiles, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (IsFlashProfile(name))
            continue;
        const bool sdMemory = _wcsicmp(name, L"SDMemory") == 0;
        const bool mmc = _wcsicmp(name, L"MMC") == 0;
        const CString folder = ProfileFolder(name);
        if (folder.IsEmpty())
            continue;
        if (IsFolder(folder) && !(sdMemory && mmcCard))
            listing.Add(stBrowseItem(folder, BROWSE_ITEM_FOLDER));
        if (numbered && mmc)
            addNumbered(folder, 0, kNumberedInstances - 1, &lastMmcIndex);
        if (numbered && sdMemory) {
            const int first = mmcCard ? lastMmcIndex : 0;
            addNumbered(folder, first, first + kNumberedInstances - 1, nullptr);
        }
    }
    RegCloseKey(profiles);
    return TRUE;
}

void CFileBrowser::FillList(const CBrowseListing& listing) {
    if (m_pList == nullptr)
        return;
    m_pList->SendCtrlCmd(LISTCMD_DELETEITEM, static_cast<WPARAM>(-1), 0);
    for (INT_PTR i = 0; i < listing.GetSize(); ++i) {
        const stBrowseItem& item = listing.GetAt(i);
        stListItemData row(static_cast<int>(i), 0, item.strName);
        row.nData = item.nKind;
        m_pList->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), sizeof row);
    }
    int count = 0;
    m_pList->SendCtrlCmd(LISTCMD_GETCOUNT, reinterpret_cast<WPARAM>(&count), 0);
    const int show = count > kRowsShown && m_pList->IsCtrlVisible() ? CTRL_SHOW : CTRL_HIDE;
    for (IQMRCtrlBase* ctrl : {m_pBtnUp, m_pBtnDown, m_pScrollBar})
        if (ctrl != nullptr)
            ctrl->ShowCtrl(show);
}

// ---- choices ----

void CFileBrowser::OnItemChosen() {
    if (m_pList == nullptr)
        return;
    int count = 0;
    m_pList->SendCtrlCmd(LISTCMD_GETCOUNT, reinterpret_cast<WPARAM>(&count), 0);
    if (count <= 0)
        return;
    int row = -1;
    if (m_pList->SendCtrlCmd(LISTCMD_GETCURITEM, reinterpret_cast<WPARAM>(&row), 0) != 0 || row < 0)
        return;
    stListItemData item(row, 0, nullptr);
    if (m_pList->SendCtrlCmd(LISTCMD_GETITEM, reinterpret_cast<WPARAM>(&item), sizeof item) != 0)
        return;
    CString name(item.pszText != nullptr ? item.pszText : L"");

    if (item.nData == BROWSE_ITEM_PARENT) {
        const int slash = m_strCurFolder.ReverseFind(L'\\');
        if (slash == 0)
            Browse(g_strDeviceRoot); // up from a top-level folder: the storage roots
        else if (slash > 0)
            Browse(m_strCurFolder.Left(slash));
        return;
    }
    if (item.nData == BROWSE_ITEM_FOLDER) {
        // Rows show folder names as they are, brackets included ("[Old]").
        CString folder = m_strCurFolder.CompareNoCase(g_strDeviceRoot) == 0 ? CString() : m_strCurFolder;
        folder += L"\\";
        folder += name;
        Browse(folder);
        return;
    }
    const CString path = m_strCurFolder + L"\\" + name;
    if (m_pfnCallback != nullptr)
        m_pfnCallback(BROWSE_EVENT_FILE, reinterpret_cast<WPARAM>(path.GetString()), path.GetLength());
}

// ---- card poll ----

void CALLBACK CFileBrowser::CardPollTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD) {
    if (g_pFileBrowser != nullptr && g_pFileBrowser->m_nPollTimer == idEvent)
        g_pFileBrowser->PollCard();
}

// Each change of the card re-lists its top folder, so a card that went leaves no rows of its files behind.
void CFileBrowser::PollCard() {
    const bool cardIn = IsFolder(m_strRoot);
    if (cardIn == (m_bCardIn != 0))
        return;
    m_bCardIn = cardIn ? 1 : 0;
    if (m_pfnCallback != nullptr)
        m_pfnCallback(BROWSE_EVENT_CARD, cardIn ? 1 : 0, 0);
    Browse(m_strRoot);
}
