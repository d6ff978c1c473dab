// QMRLogoSetPage: the logo tiles and their pages, the card scan, and applying the chosen logo.
#include "QMRLogoSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <dbgapi.h>

#include "CQMRString.h"
#include "CSectionLockGuard.h"
#include "CStringListFile.h"
#include "FileReplace.h"
#include "WallpaperPictureRules.h"
#include "ProgramFolder.h"
#include "RectHelpers.h"
#include "WindowlessTimer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>

namespace {

const WCHAR kSkinFile[] = L"SettingLogo.QSkin";
const WCHAR kLogoSkin[] = L"CarLogos.qskin";
const WCHAR kLangFile[] = L"SettingLang.lng";
constexpr int kTitleText = 67;
constexpr int kPromptText = 47;
constexpr UINT kMenuButton = 1551;
constexpr UINT kReportEnableMap = 14;

constexpr UINT kBackground = 1792;
constexpr UINT kFirstTile = 1794;
constexpr UINT kFrame = 1814;
constexpr UINT kPrev = 1789;
constexpr UINT kNext = 1790;
constexpr UINT kIndicator = 1890;
constexpr UINT kOk = 1791;
constexpr UINT kPrompt = 1793;

constexpr int kTileLeft[5] = {195, 307, 410, 513, 616};
constexpr int kTileTop[3] = {75, 170, 265};
constexpr int kFrameMargin = 3;

// Longest path the page builds or hands on, in characters: a longer one would be cut, and a cut path
// names another file.
constexpr int kMaxPathChars = MAX_PATH - 1;

const WCHAR kDefaultLogoFolder[] = L"\\QMRFlash\\$QMR$\\Logo";

typedef BOOL (*PFN_GETPATH)(WCHAR* buffer, int kind);

bool FolderExists(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// "\NANDFlash" when it exists, else "\QMRFlash": where the user logo copies live.
CString UserLogoFolder() {
    return FolderExists(L"\\NANDFlash") ? CString(L"\\NANDFlash") : CString(L"\\QMRFlash");
}

// "\QMRFlash" when it exists, else "\NANDFlash": where Logo.cfg lives.
CString LogoCfgPath() {
    return CString(FolderExists(L"\\QMRFlash") ? L"\\QMRFlash" : L"\\NANDFlash") + L"\\Logo.cfg";
}

// The first current user logo that exists, empty when none.
CString CurrentUserLogo() {
    const CString folder = UserLogoFolder();
    for (const WCHAR* name : {L"\\DefineLogoShow.png", L"\\DefineLogoShow.bmp"}) {
        const CString path = FileToRead(folder + name);
        if (FileExists(path))
            return path;
    }
    return CString();
}

// The folder that receives Logo.bmp: SavePath.dll's logo folder + "\logo", else the default one.
CString LogoFolder() {
    WCHAR buffer[MAX_PATH] = {};
    wcscpy_s(buffer, kDefaultLogoFolder);
    CString folder(buffer);
    if (HMODULE library = LoadLibraryW(L"SavePath.dll")) {
        if (auto getPath = reinterpret_cast<PFN_GETPATH>(GetProcAddressW(library, L"GetPath"))) {
            getPath(buffer, 1);
            buffer[MAX_PATH - 1] = L'\0';
            folder = CString(buffer) + L"\\logo";
        }
        FreeLibrary(library);
    }
    return folder;
}

// The storage card's folder ("\Storagecard"), empty without a card profile.
CString CardFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMemory", 0, KEY_READ, &key) !=
            ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\StorageManager\\Profiles\\SDMMC", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
        return CString();
    WCHAR value[256] = {};
    DWORD type = 0;
    DWORD bytes = sizeof value - sizeof value[0];
    const LONG read =
        RegQueryValueExW(key, L"Folder", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ)
        return CString();
    value[255] = L'\0';
    return CString(L"\\") + value;
}

} // namespace

QMRLogoSetPage* QMRLogoSetPage::m_spLogoPage = nullptr;

QMRLogoSetPage::QMRLogoSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 12;
    if (GetProgramFolderPath(m_szLogoSkinPath, MAX_PATH, kLogoSkin) == 0)
        m_szLogoSkinPath[0] = L'\0';
    wcscpy_s(m_szLogoImagePath, m_szLogoSkinPath);
    std::fill(std::begin(m_nArrayLogoItem), std::end(m_nArrayLogoItem), -1);
    for (int i = 0; i < kTiles; ++i)
        SetRectFromSize(&m_rcTiles[i], kTileLeft[i % 5], kTileTop[i / 5], m_nThumbWidth, m_nThumbHeight);
    m_spLogoPage = this;
    LoadInternalLogoServer();
}

CQMRSettingBase* NewLogoSetPage() {
    return new (std::nothrow) QMRLogoSetPage;
}

QMRLogoSetPage::~QMRLogoSetPage() {
    // The scan looks at the flag after every folder entry, so it ends soon; it is waited for to the end, so
    // it never outlives the page it appends to.
    if (m_pScanThread != nullptr) {
        m_bStopScan = TRUE;
        WaitForSingleObject(m_pScanThread->m_hThread, INFINITE);
        delete m_pScanThread;
        m_pScanThread = nullptr;
    }
    KillPromptTimer();
    if (m_spLogoPage == this)
        m_spLogoPage = nullptr;
    ReleaseTileBitmaps();
    if (m_pIInternalLogoLoad != nullptr) {
        m_pIInternalLogoLoad->Release();
        m_pIInternalLogoLoad = nullptr;
    }
}

BOOL QMRLogoSetPage::LoadInternalLogoServer() {
    RegisterProgramFolderDll(QMR_INTERNALLOGO_SERVER);
    CLSID clsid = {};
    CLSIDFromProgID(QMR_INTERNALLOGO_PROGID, &clsid);
    void* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInternalLogoLoad, &object)))
        object = nullptr;
    m_pIInternalLogoLoad = static_cast<IInternalLogoLoad*>(object);
    return m_pIInternalLogoLoad != nullptr ? 1 : 0;
}

LRESULT QMRLogoSetPage::AddInterfacePointer(void* pInterface, int kind) {
    return CQMRSettingBase::AddInterfacePointer(pInterface, kind);
}

int QMRLogoSetPage::InitPage() {
    const int result = CQMRSettingBase::InitPage();
    if (m_spImageLoader != nullptr)
        m_spImageLoader->GetQSkinInfo(m_szLogoImagePath, m_stLogoSkinInfo);
    if (m_pSettingQuery != nullptr)
        m_pSettingQuery->RequestInfo(kReportEnableMap, 0);
    if (m_pScanThread == nullptr) {
        m_pScanThread =
            AfxBeginThread(&QMRLogoSetPage::ScanLogoProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        if (m_pScanThread != nullptr) {
            m_pScanThread->m_bAutoDelete = FALSE; // the destructor waits on its handle
            m_pScanThread->ResumeThread();
        }
    }
    return result;
}

void QMRLogoSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(kSkinFile);

    auto make = [this](GUID type, UINT id, const RECT& where, std::vector<int> images) {
        IQMRCtrlBase* ctrl = nullptr;
        RECT rect = where;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
                   &rect, m_szSkinPath, std::move(images));
        return ctrl;
    };
    auto sized = [](int left, int top, int width, int height) {
        RECT r;
        SetRectFromSize(&r, left, top, width, height);
        return r;
    };

    make(CTRLTYPE_PICTURE, kBackground, sized(190, 59, 596, 288), {0});
    for (int i = 0; i < kTiles; ++i)
        make(CTRLTYPE_PICTURE, kFirstTile + static_cast<UINT>(i), m_rcTiles[i], {});
    RECT frame = m_rcTiles[0];
    InflateRect(&frame, kFrameMargin, kFrameMargin);
    make(CTRLTYPE_PICTURE, kFrame, frame, {4});
    make(CTRLTYPE_BUTTON, kPrev, sized(721, 63, 61, 62), {12, 11});
    make(CTRLTYPE_BUTTON, kNext, sized(721, 281, 61, 62), {9, 8});
    if (IQMRCtrlBase* indicator =
            make(CTRLTYPE_SLIDER, kIndicator, sized(745, 130, 13, 146), {5, 5, 5, 6, 6, 6})) {
        indicator->EnableCtrl(FALSE);
        indicator->SendCtrlCmd(SLIDERCMD_SETUP8, 1, 0);
    }

    if (IQMRCtrlBase* ok = make(CTRLTYPE_BUTTON, kOk, sized(398, 347, 119, 65), {2, 1})) {
        ok->MoveTextRect(398, 347, 119, 65);
        ok->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ok->SetCtrlColors(2, 0x101010, 0xFFFFFF);
        const LOGFONTW font = PageFont(22, 800);
        ok->SetCtrlFont(1, &font);
        ok->SetText(L"OK");
    }
    if (IQMRCtrlBase* prompt = make(CTRLTYPE_BUTTON, kPrompt, sized(237, 84, 439, 213), {7, 7})) {
        const LOGFONTW font = PageFont(32, 400);
        prompt->SetCtrlFont(1, &font);
        prompt->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        RECT text = sized(352, 84, 304, 213);
        prompt->SetTextRect(&text);
        prompt->ShowCtrl(CTRL_HIDE);
    }
}

void QMRLogoSetPage::InitLanguage() {
    SetCtrlText(kLangFile, kPrompt, kPromptText);
    CQMRSettingBase::InitLanguage();
}

int QMRLogoSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

int QMRLogoSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

void QMRLogoSetPage::OnButtonReleased(UINT id) {
    if (id == kPrev) {
        PrevLogoPage();
    } else if (id == kNext) {
        NextLogoPage();
    } else if (id == kOk) {
        ApplyLogo();
    } else if (id == kPrompt) {
        KillPromptTimer();
        if (IQMRCtrlBase* prompt = GetCtrlById(kPrompt))
            prompt->ShowCtrl(CTRL_HIDE);
    }
}

LRESULT QMRLogoSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // No button is bound to a key, so the framework hands their releases over as WM_COMMAND.
    if ((msg == WM_PAGE_KEY && lParam == PAGEKEY_RELEASE) || (msg == WM_COMMAND && HIWORD(wParam) == 0))
        OnButtonReleased(static_cast<UINT>(LOWORD(wParam)));
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT QMRLogoSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO) {
        if (wParam == kReportEnableMap)
            OnLogoEnableMap(reinterpret_cast<const stLogoEnableMap*>(lParam));
        else
            OnSettingInfo(static_cast<UINT>(wParam), lParam);
    } else if (msg == WM_LOGO_SCAN_END && lParam == reinterpret_cast<LPARAM>(this)) {
        OnScanEnd();
    }
    return 1;
}

LRESULT QMRLogoSetPage::OnLButtonDown(UINT flags, POINT pt) {
    const int tile = GetSelectIndex(pt.x, pt.y);
    if (tile != -1) {
        m_iCurIndex = kTiles * m_nCurPage + tile;
        NKDbgPrintfW(L"[--PQD--] LogoSet OnLButtonDown nFirstIndex = %d m_iCurIndex = %d -----\r\n",
                     kTiles * m_nCurPage, m_iCurIndex);
        ShowSelectFrame(m_iCurIndex);
        if (m_pCommParser != nullptr) {
            m_pCommParser->KeyDown(KEYID_TOUCH);
            m_pCommParser->KeyUp(KEYID_TOUCH);
        }
    }
    return CQMRSettingBase::OnLButtonDown(flags, pt);
}

LRESULT QMRLogoSetPage::OnLButtonUp(UINT flags, POINT pt) {
    return CQMRSettingBase::OnLButtonUp(flags, pt);
}

// ---- the logo list ----

int QMRLogoSetPage::TotalCount() {
    CSectionLockGuard guard(&m_lock);
    return m_nLogoItemCount + static_cast<int>(m_vtUserLogos.size());
}

std::vector<CString> QMRLogoSetPage::UserLogos() {
    CSectionLockGuard guard(&m_lock);
    return m_vtUserLogos;
}

int QMRLogoSetPage::LastPage() {
    const int total = TotalCount();
    return total > 0 ? (total - 1) / kTiles : 0;
}

BOOL QMRLogoSetPage::UserLogoAt(int index, CString& path) {
    CSectionLockGuard guard(&m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_vtUserLogos.size())
        return FALSE;
    path = m_vtUserLogos[static_cast<size_t>(index)];
    return TRUE;
}

void QMRLogoSetPage::OnLogoEnableMap(const stLogoEnableMap* map) {
    if (map == nullptr || std::memcmp(map->nEnabled, m_arrLogoEnable, sizeof m_arrLogoEnable) == 0)
        return;
    std::memcpy(m_arrLogoEnable, map->nEnabled, sizeof m_arrLogoEnable);
    // Ids from the user id up cannot be told apart from a user picture in Logo.cfg: they are not offered.
    const int ids = std::min<int>({kMapEntries, kUserLogoId, static_cast<int>(m_stLogoSkinInfo[0])});
    m_nLogoItemCount = 0;
    std::fill(std::begin(m_nArrayLogoItem), std::end(m_nArrayLogoItem), -1);
    for (int j = 0; j < ids; ++j)
        if (m_arrLogoEnable[j] != 0)
            m_nArrayLogoItem[m_nLogoItemCount++] = j;

    if (m_pIInternalLogoLoad == nullptr ||
        m_pIInternalLogoLoad->OpenLogoSkin(m_szLogoSkinPath, &m_stLogoSkinInfo[1], &m_nInternalLogoCount) !=
            0)
        return;
    m_nInternalLogoCount = std::clamp(m_nInternalLogoCount, 0, kUserLogoId);

    // A saved value at or above the internal count stands for a user picture.
    const int saved = ReadLogoIndex();
    if (saved < m_nInternalLogoCount) {
        for (int k = 0; k < m_nLogoItemCount; ++k) {
            if (m_nArrayLogoItem[k] == saved) {
                TurnLogoPage(k / kTiles);
                m_iCurIndex = k;
                ShowSelectFrame(k);
                return;
            }
        }
    }
    if (!CurrentUserLogo().IsEmpty())
        m_bHasUserLogo = TRUE;
    if (saved >= m_nInternalLogoCount && m_bHasUserLogo) {
        // The current user logo heads the user pictures.
        TurnLogoPage(m_nLogoItemCount / kTiles);
        m_iCurIndex = m_nLogoItemCount;
        ShowSelectFrame(m_iCurIndex);
    } else {
        TurnLogoPage(0);
        m_iCurIndex = 0;
        ShowSelectFrame(0);
    }
}

void QMRLogoSetPage::ReleaseTileBitmaps() {
    for (IQMRImage*& bitmap : m_pTileBitmaps) {
        if (bitmap != nullptr) {
            bitmap->Release();
            bitmap = nullptr;
        }
    }
}

void QMRLogoSetPage::TurnLogoPage(int page) {
    NKDbgPrintfW(L"---PQD---TurnLogoPage----nPage = %d-----\n", page);
    if (IQMRCtrlBase* indicator = GetCtrlById(kIndicator)) {
        indicator->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, LastPage());
        indicator->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(page), 0);
    }
    m_nCurPage = page;
    const int total = TotalCount();
    for (int i = 0; i < kTiles && !m_bStopScan; ++i) {
        if (m_pTileBitmaps[i] != nullptr) {
            m_pTileBitmaps[i]->Release();
            m_pTileBitmaps[i] = nullptr;
        }
        IQMRCtrlBase* tile = GetCtrlById(static_cast<int>(kFirstTile) + i);
        if (tile == nullptr)
            continue;
        const int p = kTiles * page + i;
        if (p >= total) {
            tile->ShowCtrl(CTRL_HIDE);
            continue;
        }
        if (m_spImageLoader == nullptr)
            continue;
        IQMRImage* image = nullptr;
        if (p < m_nLogoItemCount) {
            const int id = m_nArrayLogoItem[p];
            if (id == -1 || static_cast<DWORD>(id) >= m_stLogoSkinInfo[0])
                continue;
            if (m_spImageLoader->LoadQSkinImage(m_szLogoImagePath, id, &image) == S_OK && image != nullptr) {
                tile->SendCtrlCmd(CTRLCMD_SETBITMAP, reinterpret_cast<WPARAM>(image), 0);
                tile->ShowCtrl(CTRL_SHOW);
            }
        } else {
            CString path;
            if (!UserLogoAt(p - m_nLogoItemCount, path))
                continue;
            m_spImageLoader->LoadQSkinImage(path, 0, &image);
            if (image == nullptr)
                continue;
            m_spImageLoader->CreateBitmap(&m_pTileBitmaps[i], m_nThumbWidth, m_nThumbHeight, 16, 0, 0xFF00FF,
                                          0, 32, 0);
            RECT size = {};
            image->GetImageSize(&size);
            if (m_pTileBitmaps[i] != nullptr) {
                image->DrawImage(0, 0, m_nThumbWidth, m_nThumbHeight, m_pTileBitmaps[i], 0, 0,
                                 size.right - size.left, size.bottom - size.top, SRCCOPY, 0, SRCCOPY);
                tile->SendCtrlCmd(CTRLCMD_SETBITMAP, reinterpret_cast<WPARAM>(m_pTileBitmaps[i]), 0);
                tile->ShowCtrl(CTRL_SHOW);
            }
        }
        if (image != nullptr)
            image->Release();
    }
}

void QMRLogoSetPage::ShowSelectFrame(int position) {
    IQMRCtrlBase* frame = GetCtrlById(kFrame);
    if (frame == nullptr)
        return;
    const int first = kTiles * m_nCurPage;
    if (position < first || position >= first + kTiles) {
        frame->MoveCtrlTo(0, 0, 0, 0);
        return;
    }
    RECT r = m_rcTiles[position % kTiles];
    InflateRect(&r, kFrameMargin, kFrameMargin);
    frame->MoveCtrl(&r);
}

int QMRLogoSetPage::GetSelectIndex(int x, int y) {
    const int total = TotalCount();
    int index = -1;
    for (int i = 0; i < kTiles; ++i) {
        const RECT& r = m_rcTiles[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom && kTiles * m_nCurPage + i < total) {
            index = i;
            break;
        }
    }
    NKDbgPrintfW(L"[--PQD--] QMRLogoSetPage::GetSelectIndex iIndex = %d----\r\n", index);
    return index;
}

void QMRLogoSetPage::PrevLogoPage() {
    if (m_nCurPage > 0) {
        TurnLogoPage(m_nCurPage - 1);
        ShowSelectFrame(m_iCurIndex);
    }
}

void QMRLogoSetPage::NextLogoPage() {
    if (m_nCurPage < LastPage()) {
        TurnLogoPage(m_nCurPage + 1);
        ShowSelectFrame(m_iCurIndex);
    }
}

// ---- applying ----

int QMRLogoSetPage::ApplyLogo() {
    if (m_pIInternalLogoLoad == nullptr)
        return 0;
    const bool internal = m_iCurIndex >= 0 && m_iCurIndex < m_nLogoItemCount;
    CString picture;
    if (!internal && !UserLogoAt(m_iCurIndex - m_nLogoItemCount, picture))
        return 0; // nothing listed there (yet)
    if (!internal && picture.GetLength() > kMaxPathChars)
        return 0;
    if (!internal && m_spImageLoader != nullptr &&
        !PictureDrawsWhole(m_spImageLoader, picture, m_nThumbWidth, m_nThumbHeight)) {
        NKDbgPrintfW(L"---PQD---ApplyLogo: %s cannot be drawn\r\n", static_cast<const WCHAR*>(picture));
        return 0;
    }

    BYTE* data = nullptr;
    DWORD size = 0;
    const int id = internal ? m_nArrayLogoItem[m_iCurIndex] : kUserLogoId;
    if (internal) {
        m_pIInternalLogoLoad->LoadInternalLogoData(&data, id, &size);
    } else {
        m_pIInternalLogoLoad->LoadLogoData(&data, picture, &size);
        NKDbgPrintfW(L"---PQD---m_pIInternalLogoLoad->LoadLogoData---success %s-\r\n",
                     static_cast<const WCHAR*>(picture));
    }
    if (data == nullptr || size == 0) {
        delete[] data;
        NKDbgPrintfW(L"---PQD---ApplyLogo: the loader gave no data for %d\r\n", m_iCurIndex);
        return 0;
    }
    // The loader hands a user picture's file unchanged: a broken or cut one must not replace a whole logo.
    if (!internal && !IsWallpaperPicture(data, size, GetFileExtension(picture))) {
        delete[] data;
        NKDbgPrintfW(L"---PQD---ApplyLogo: %s is not a whole picture (%u bytes)\r\n",
                     static_cast<const WCHAR*>(picture), static_cast<unsigned>(size));
        return 0;
    }

    // Every new file is written beside the one it replaces first; only when all are whole do they take
    // their places, so a failed write leaves the unit with its old logo and choice.
    const CString folder = LogoFolder();
    if (!FolderExists(folder))
        CreateDirectoryW(folder, nullptr);
    std::vector<CString> targets = {folder + L"\\Logo.bmp"};
    const CString userFolder = UserLogoFolder();
    if (!internal) {
        targets.push_back(userFolder + L"\\DefineLogo.bmp");
        // The current user logo that the page lists first and frames when it opens again.
        targets.push_back(userFolder + L"\\DefineLogoShow.bmp");
    }
    const bool fits = std::all_of(targets.begin(), targets.end(), [](const CString& path) {
        return NewFilePath(path).GetLength() <= kMaxPathChars;
    });
    const bool written = fits && ReplaceFilesWith(targets, data, size);
    if (!written) {
        NKDbgPrintfW(L"---PQD---ApplyLogo: %s could not be written\r\n", static_cast<const WCHAR*>(folder));
        delete[] data;
        return 0;
    }
    if (!internal) {
        // A PNG of the current user logo would be listed before the new copy.
        DeleteFileW(userFolder + L"\\DefineLogoShow.png");
        m_bHasUserLogo = TRUE;
    }

    m_pIInternalLogoLoad->ApplyLogoData(1, data, size);
    delete[] data;
    SaveLogoIndex(id);

    if (IQMRCtrlBase* prompt = GetCtrlById(kPrompt))
        prompt->ShowCtrl(CTRL_SHOW);
    KillPromptTimer();
    m_nPromptTimer = SetTimer(nullptr, 0, kPromptMs, &QMRLogoSetPage::OnLogoPromptTimer);
    return 0;
}

void QMRLogoSetPage::KillPromptTimer() {
    StopWindowlessTimer(m_nPromptTimer);
}

void CALLBACK QMRLogoSetPage::OnLogoPromptTimer(HWND, UINT, UINT_PTR timerId, DWORD) {
    QMRLogoSetPage* page = m_spLogoPage;
    if (page == nullptr || timerId == 0 || timerId != page->m_nPromptTimer)
        return;
    if (IQMRCtrlBase* prompt = page->GetCtrlById(kPrompt))
        prompt->ShowCtrl(CTRL_HIDE);
    page->KillPromptTimer();
}

BOOL QMRLogoSetPage::SaveLogoIndex(int value) {
    if (value < 0 || value > kUserLogoId)
        value = kUserLogoId;
    CQMRString text;
    text.Format(L"%d", value);
    CStringListFile file(CQMRString(static_cast<const WCHAR*>(LogoCfgPath())));
    const int stored = file.Write(std::vector<CQMRString>{text});
    if (stored == 0)
        NKDbgPrintfW(L"---PQD---SaveLogoIndex: Logo.cfg not written (%d)\r\n", value);
    if (m_pCommParser != nullptr)
        m_pCommParser->SendCommand(COMM_CMD_LOGO, static_cast<WPARAM>(value), static_cast<LPARAM>(value));
    return stored != 0;
}

int QMRLogoSetPage::ReadLogoIndex() {
    std::vector<CQMRString> texts;
    CStringListFile file(CQMRString(static_cast<const WCHAR*>(LogoCfgPath())));
    if (file.Read(texts) == 0 || texts.empty())
        return 0;
    const CQMRString& first = texts[0];
    int value = 0;
    for (int i = 0; i < first.GetLength(); ++i) {
        const WCHAR c = first.GetAt(i);
        if (c < L'0' || c > L'9' || value > 100000)
            break;
        value = value * 10 + (c - L'0');
    }
    return value;
}

// ---- the card scan ----

UINT QMRLogoSetPage::ScanLogoProc(LPVOID param) {
    QMRLogoSetPage* page = static_cast<QMRLogoSetPage*>(param); // InitPage starts it with the page itself
    const CString card = CardFolder();

    const CString current = CurrentUserLogo();
    if (!current.IsEmpty()) {
        CSectionLockGuard guard(&page->m_lock);
        page->m_vtUserLogos.push_back(current);
        page->m_bHasUserLogo = TRUE;
    }

    std::deque<CString> folders;
    folders.push_back(card + L"\\CarLogos\\");
    while (!folders.empty() && !page->m_bStopScan) {
        const CString folder = folders.front();
        folders.pop_front();
        const CString pattern = folder + L"*.*";
        if (pattern.GetLength() > kMaxPathChars)
            continue;
        WIN32_FIND_DATAW found = {};
        HANDLE find = FindFirstFileW(pattern, &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            found.cFileName[MAX_PATH - 1] = L'\0';
            const CString name(found.cFileName);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                const DWORD hiddenSystemFolder =
                    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
                if (name != L"." && name != L".." && found.dwFileAttributes != hiddenSystemFolder)
                    folders.push_back(folder + name + L"\\");
            } else {
                const CString path = folder + name;
                if (path.GetLength() <= kMaxPathChars && GetFileExtension(name).CompareNoCase(L"bmp") == 0 &&
                    IsWallpaperImage(path)) {
                    CSectionLockGuard guard(&page->m_lock);
                    page->m_vtUserLogos.push_back(path);
                }
            }
        } while (!page->m_bStopScan && FindNextFileW(find, &found));
        FindClose(find);
    }

    // The tiles belong to the window thread: it refreshes them when it gets the message.
    if (!page->m_bStopScan && page->m_hPageWnd != nullptr)
        PostMessageW(page->m_hPageWnd, WM_LOGO_SCAN_END, 0, reinterpret_cast<LPARAM>(page));
    page->m_bScanEnded = TRUE; // after the post: whoever sees the scan ended finds its message queued
    return 0;
}

void QMRLogoSetPage::OnScanEnd() {
    // Only a page that can hold user pictures changes; the indicator learns of the new pages either way.
    if (m_nCurPage >= m_nLogoItemCount / kTiles) {
        TurnLogoPage(m_nCurPage);
        ShowSelectFrame(m_iCurIndex);
    } else if (IQMRCtrlBase* indicator = GetCtrlById(kIndicator)) {
        indicator->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, LastPage());
        indicator->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(m_nCurPage), 0);
    }
}
