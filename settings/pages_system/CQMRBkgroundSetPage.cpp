// CQMRBkgroundSetPage: thumbnails of the built-in and user wallpapers, the card search, Apply.
#include "CQMRBkgroundSetPage.h"
#include "SettingPageFactory.h"

#include <windows.h>

#include <QMRShellMsg.h>

#include "CSectionLockGuard.h"
#include "FileReplace.h"
#include "ProgramFolder.h"
#include "RectHelpers.h"
#include "WallpaperPictureRules.h"

#include <new>
#include <vector>

namespace {

// Shows wallpapers six to a screen and stores the chosen one in the registry. One overall index
// runs through the page: built-in pictures first, then the user pictures that a search thread
// appends while the page is already up. That thread shares the list with the page under m_lock and
// announces additions by a posted message, so it never draws a thumbnail itself. A touch moves the
// selection frame, and Apply turns the screen's first index plus the selected position back into
// an overall index. A built-in picture is stored as skin path and index; a user picture is first
// checked and copied to flash, then stored by the copy's path.
const WCHAR kLang[] = L"SettingLang.lng";
constexpr int kTitleText = 67;
constexpr UINT kMenuButton = 1552;

constexpr int kFrameMargin = 3;
constexpr int kThumbBits = 16;
constexpr COLORREF kColorKey = 0xFF00FF;
// Left edges by column and top edges by row. The constructor indexes them with p % m_nThumbCols
// and p / m_nThumbCols, so a larger kThumbs or another column count needs matching entries here.
constexpr int kThumbLeft[3] = {240, 420, 601};
constexpr int kThumbTop[2] = {98, 237};

// A folder entry with exactly these bits (directory, hidden, system) is the card's own system folder.
constexpr DWORD kSystemFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

const WCHAR kDefaultKey[] = L"HXPSoftware";

// Longest path the unit holds, in characters; a longer one would be cut, and a cut path names another file.
constexpr int kMaxPathChars = MAX_PATH - 1;

bool FolderExists(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const WCHAR* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The flash volume that keeps the copy of the last user wallpaper.
CString KeptFolder() {
    // With both volumes present this picks \NANDFlash while StoredFolder picks \QMRFlash, so the
    // two copies land on different volumes; with only one present both land on it.
    return FolderExists(L"\\NANDFlash") ? CString(L"\\NANDFlash\\") : CString(L"\\QMRFlash\\");
}

// The folder of the copy that the registry names.
CString StoredFolder() {
    return FolderExists(L"\\QMRFlash") ? CString(L"\\QMRFlash\\$QMR$\\") : CString(L"\\NANDFlash\\$QMR$\\");
}

// The whole file at path when it is no larger than an 800 x 480 picture of its format can be.
bool ReadPictureFile(const CString& path, const CString& extension, std::vector<BYTE>& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool read = GetFileSizeEx(file, &size) != FALSE && size.QuadPart >= 0;
    const DWORD largest = MaxWallpaperFileSize(extension);
    // The size is compared in 64 bits before anything is allocated. What passes is at most
    // largest, a DWORD, so the narrowing casts below cannot cut it.
    if (read && static_cast<uint64_t>(size.QuadPart) > largest) {
        NKDbgPrintfW(L"---BKGroundSetPage--picture too large: %s (%I64d bytes, at most %u)--\r\n",
                     static_cast<LPCWSTR>(path), size.QuadPart, largest);
        read = false;
    }
    if (read) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != FALSE &&
               got == bytes.size();
    }
    CloseHandle(file);
    return read;
}

// Room for size more bytes on the volume of the file at path.
bool HasRoomFor(const CString& path, size_t size) {
    const CString folder = path.Left(path.ReverseFind(L'\\') + 1);
    ULARGE_INTEGER available = {};
    if (GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr) && available.QuadPart >= size)
        return true;
    NKDbgPrintfW(L"---BKGroundSetPage--no room for %u bytes in %s--\r\n", static_cast<unsigned>(size),
                 static_cast<LPCWSTR>(folder));
    return false;
}

// The registry key below HKEY_CURRENT_USER that takes the wallpaper values, as "SavePath.dll" names it.
void WallpaperKey(WCHAR (&key)[MAX_PATH]) {
    wmemset(key, 0, MAX_PATH);
    // The default goes in first, so a missing library or a missing GetPath export leaves it as the
    // key.
    wcscpy_s(key, kDefaultKey);
    HMODULE library = LoadLibraryW(L"SavePath.dll");
    if (library == nullptr)
        return;
    typedef BOOL (*PFN_GETPATH)(WCHAR*, int);
    auto getPath = reinterpret_cast<PFN_GETPATH>(GetProcAddressW(library, L"GetPath"));
    if (getPath != nullptr)
        getPath(key, 0);
    key[MAX_PATH - 1] = L'\0';
    FreeLibrary(library);
}

// The storage card's folder as the storage manager names it, "\" + folder + "\"; "\" without one.
CString SearchRoot() {
    const WCHAR* const profiles[] = {L"System\\StorageManager\\Profiles\\SDMemory",
                                     L"System\\StorageManager\\Profiles\\SDMMC"};
    // The first profile key that opens decides. If its Folder value is missing, empty or not
    // REG_SZ, the answer is "\" and the next profile is not tried.
    for (const WCHAR* profile : profiles) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, profile, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            continue;
        WCHAR folder[256] = {};
        DWORD size = sizeof folder - sizeof(WCHAR); // room for a terminator the value may lack
        DWORD type = 0;
        const LONG read =
            RegQueryValueExW(key, L"Folder", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
        RegCloseKey(key);
        if (read == ERROR_SUCCESS && type == REG_SZ && folder[0] != L'\0')
            return CString(L"\\") + folder + L"\\";
        return CString(L"\\");
    }
    return CString(L"\\");
}

bool IsPictureExtension(const CString& extension) {
    return extension.CompareNoCase(L"bmp") == 0 || extension.CompareNoCase(L"png") == 0;
}

} // namespace

CQMRBkgroundSetPage::CQMRBkgroundSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 13;
    // Fills the grid row by row: position 4 is column 4 % 3 = 1 and row 4 / 3 = 1, so its corner
    // is at 420, 237.
    for (int p = 0; p < kThumbs; ++p)
        SetRectFromSize(&m_rcThumb[p], kThumbLeft[p % m_nThumbCols], kThumbTop[p / m_nThumbCols],
                        m_nThumbWidth, m_nThumbHeight);
    // Thumbnails are drawn from the mini skin, but Apply stores the same index with the other
    // skin, so both must keep their pictures in the same order.
    GetProgramFolderPath(m_szWallpaperSkin, MAX_PATH, L"Wallpaper.QSkin");
    GetProgramFolderPath(m_szWallpaperMiniSkin, MAX_PATH, L"WallpaperMini.QSkin");
}

CQMRSettingBase* NewBkgroundSetPage() {
    return new (std::nothrow) CQMRBkgroundSetPage;
}

LRESULT CQMRBkgroundSetPage::AddInterfacePointer(void* pInterface, int kind) {
    return CQMRSettingBase::AddInterfacePointer(pInterface, kind);
}

int CQMRBkgroundSetPage::InitPage() {
    // The built-in count is where user pictures begin in the overall index, so it is settled
    // before the search starts. Without a loader, or when the query fails, it keeps its old value,
    // 0 on a new page.
    if (m_spImageLoader != nullptr) {
        DWORD info[4] = {};
        if (SUCCEEDED(m_spImageLoader->GetQSkinInfo(m_szWallpaperMiniSkin, info)))
            m_nBuiltinCount = static_cast<int>(info[0]);
    }
    const int result = CQMRSettingBase::InitPage();
    // A repeated InitPage starts no second search, because the handle stays set until the
    // destructor closes it. Creating the thread suspended lets the priority be set before the
    // search runs. If no thread can be created, the built-in pictures still show.
    if (m_pSearchThread == nullptr) {
        m_pSearchThread =
            CreateThread(nullptr, 0, &CQMRBkgroundSetPage::ProcSreachPic, this, CREATE_SUSPENDED, nullptr);
        if (m_pSearchThread != nullptr) {
            SetThreadPriority(m_pSearchThread, THREAD_PRIORITY_NORMAL);
            ResumeThread(m_pSearchThread);
        }
    }
    LoadThumbnailPage(m_nFirstIndex);
    return result;
}

// Closing only hides the page; the search keeps running and the thumbnails stay loaded until the
// destructor.
int CQMRBkgroundSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRBkgroundSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

void CQMRBkgroundSetPage::InitLanguage() {
    CQMRSettingBase::InitLanguage();
}

CQMRBkgroundSetPage::~CQMRBkgroundSetPage() {
    if (m_pSearchThread != nullptr) {
        // The search polls the flag between folder entries; it touches the page until it returns, so the
        // page waits for it rather than go while it runs.
        InterlockedExchange(&m_bStopSearch, 1);
        WaitForSingleObject(m_pSearchThread, INFINITE);
        CloseHandle(m_pSearchThread);
        m_pSearchThread = nullptr;
    }
    for (int p = 0; p < kThumbs; ++p)
        ReleaseThumbnail(p);
}

// ---- controls ----

void CQMRBkgroundSetPage::MakeCtrl(GUID type, UINT id, const RECT& r, int image0, int image1,
                                   UINT imageCount) {
    IQMRCtrlBase* out = nullptr;
    RECT rect = r;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, type, id,
               &rect, m_szSkinPath, imageCount, image0, image1);
}

void CQMRBkgroundSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(L"SettingBkground.QSkin");
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    // These controls start without an image and take consecutive ids from 1820, so position 4 is
    // 1824. LoadThumbnail relies on that run to find them.
    for (int p = 0; p < kThumbs; ++p)
        MakeCtrl(CTRLTYPE_PICTURE, IDC_SETTING_BKPIC + p, m_rcThumb[p], IMAGE_INDEX_NONE, 0, 1);
    RECT frame = m_rcThumb[0];
    InflateRect(&frame, kFrameMargin, kFrameMargin);
    MakeCtrl(CTRLTYPE_PICTURE, IDC_SETTING_BKFRAME, frame, 0, 0, 1);
    RECT r = {};
    SetRectFromSize(&r, 250, 370, 95, 77);
    MakeCtrl(CTRLTYPE_BUTTON, IDC_SETTING_BKPREV, r, 8, 7, 2);
    SetRectFromSize(&r, 650, 370, 95, 77);
    MakeCtrl(CTRLTYPE_BUTTON, IDC_SETTING_BKNEXT, r, 5, 4, 2);
    SetRectFromSize(&r, 450, 370, 95, 77);
    MakeCtrl(CTRLTYPE_BUTTON, IDC_SETTING_BKSET, r, 2, 1, 2);
}

// ---- thumbnails ----

int CQMRBkgroundSetPage::Total() {
    CSectionLockGuard guard(&m_lock);
    return m_nBuiltinCount + static_cast<int>(m_vtUserPics.GetSize());
}

bool CQMRBkgroundSetPage::UserPicture(int k, CString& path) {
    // The path is copied out under the lock, so the caller holds nothing inside an array that the
    // search thread may be growing. k counts user pictures alone, without the built-in ones.
    CSectionLockGuard guard(&m_lock);
    if (k < 0 || k >= m_vtUserPics.GetSize())
        return false;
    path = m_vtUserPics.GetAt(k);
    return true;
}

// The page owns one reference to each bitmap. The null left behind also marks the place as empty
// for ShowMorePictures and makes a second release do nothing.
void CQMRBkgroundSetPage::ReleaseThumbnail(int position) {
    if (m_pThumbBitmap[position] != nullptr) {
        m_pThumbBitmap[position]->Release();
        m_pThumbBitmap[position] = nullptr;
    }
}

// Loads the wallpaper for this place, scales it into a thumbnail-sized bitmap and hands that to
// the picture control. An index past the end or a failed load leaves the place null and its
// control hidden.
void CQMRBkgroundSetPage::LoadThumbnail(int position) {
    ReleaseThumbnail(position);
    IQMRCtrlBase* picture = GetCtrlById(IDC_SETTING_BKPIC + position);
    const int index = m_nFirstIndex + position;
    IQMRImage* image = nullptr;
    if (m_spImageLoader != nullptr && index >= 0 && index < Total()) {
        CString path;
        // With 10 built-in pictures and a screen starting at 6, position 3 is index 9, the last
        // built-in one, and position 5 is index 11, user picture 1. A user file is loaded as image
        // 0 of its own path.
        if (index < m_nBuiltinCount)
            m_spImageLoader->LoadQSkinImage(m_szWallpaperMiniSkin, index, &image);
        else if (UserPicture(index - m_nBuiltinCount, path))
            m_spImageLoader->LoadQSkinImage(path, 0, &image);
    }
    if (image != nullptr) {
        IQMRImage* bitmap = nullptr;
        RECT size = {};
        // The source size has to be known before the whole source can be scaled onto the bitmap.
        // The bitmap is kept only if the drawing succeeded; otherwise the branch below releases
        // it.
        if (SUCCEEDED(m_spImageLoader->CreateBitmap(&bitmap, m_nThumbWidth, m_nThumbHeight, kThumbBits, 0,
                                                    kColorKey, 0, 32, 0)) &&
            bitmap != nullptr && SUCCEEDED(image->GetImageSize(&size)) &&
            SUCCEEDED(image->DrawImage(0, 0, m_nThumbWidth, m_nThumbHeight, bitmap, 0, 0,
                                       size.right - size.left, size.bottom - size.top, SRCCOPY, 0, 0))) {
            m_pThumbBitmap[position] = bitmap;
        } else if (bitmap != nullptr) {
            bitmap->Release();
        }
        image->Release();
    }
    if (picture == nullptr)
        return;
    if (m_pThumbBitmap[position] != nullptr) {
        picture->SendCtrlCmd(CTRLCMD_SETBITMAP, reinterpret_cast<WPARAM>(m_pThumbBitmap[position]), 0);
        picture->ShowCtrl(5);
    } else {
        picture->ShowCtrl(0);
    }
}

void CQMRBkgroundSetPage::LoadThumbnailPage(int first) {
    m_nFirstIndex = first;
    for (int p = 0; p < kThumbs; ++p)
        LoadThumbnail(p);
    NKDbgPrintfW(L"LoadImage end\r\n");
}

// Pictures the search listed since the screen was drawn: fill the places of the shown screen still empty.
void CQMRBkgroundSetPage::ShowMorePictures() {
    // The flag is cleared before the total is read, so a picture added after this point posts a
    // message of its own. Cleared later, a picture added in between could be neither counted here
    // nor announced.
    InterlockedExchange(&m_bFoundPosted, 0);
    const int total = Total();
    for (int p = 0; p < kThumbs; ++p)
        if (m_pThumbBitmap[p] == nullptr && m_nFirstIndex + p < total)
            LoadThumbnail(p);
}

void CQMRBkgroundSetPage::MoveFrame(int position) {
    IQMRCtrlBase* frame = GetCtrlById(IDC_SETTING_BKFRAME);
    if (frame == nullptr)
        return;
    RECT r = m_rcThumb[position];
    InflateRect(&r, kFrameMargin, kFrameMargin);
    frame->MoveCtrl(&r);
}

// Places beyond the last wallpaper do not count as hit: with 8 wallpapers and a screen starting at
// 6, only positions 0 and 1 answer.
int CQMRBkgroundSetPage::HitTestThumbnail(POINT pt) {
    const int total = Total();
    for (int p = 0; p < kThumbs; ++p) {
        const int index = m_nFirstIndex + p;
        if (PtInRect(&m_rcThumb[p], pt) && index >= 0 && index < total)
            return index;
    }
    return -1;
}

// ---- buttons and touches ----

void CQMRBkgroundSetPage::PagePrevious() {
    // From 12 this goes to 6. On the first screen 0 becomes -6, is set back to 0 and nothing is
    // redrawn, so the selection stays as well.
    m_nFirstIndex -= kThumbs;
    if (m_nFirstIndex < 0) {
        m_nFirstIndex = 0;
        return;
    }
    LoadThumbnailPage(m_nFirstIndex);
    MoveFrame(0);
    m_nCurSel = 0;
}

void CQMRBkgroundSetPage::PageNext() {
    // The next screen must hold at least one wallpaper: with 13 in all, 0 goes to 6 and 6 to 12,
    // but 12 + 6 = 18 ends it. The total is read anew, so pictures found meanwhile open further
    // screens.
    if (m_nFirstIndex + kThumbs < Total()) {
        m_nFirstIndex += kThumbs;
        LoadThumbnailPage(m_nFirstIndex);
        MoveFrame(0);
        m_nCurSel = 0;
    }
    NKDbgPrintfW(L"LoadImage end2\r\n");
}

void CQMRBkgroundSetPage::OnButtonRelease(UINT id) {
    if (id == IDC_SETTING_BKPREV)
        PagePrevious();
    else if (id == IDC_SETTING_BKNEXT)
        PageNext();
    else if (id == IDC_SETTING_BKSET)
        Apply();
}

LRESULT CQMRBkgroundSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A bound button reports its release as WM_PAGE_KEY, an unbound one as WM_COMMAND.
    if ((msg == WM_PAGE_KEY && lParam == PAGEKEY_RELEASE) || (msg == WM_COMMAND && HIWORD(wParam) == 0))
        OnButtonRelease(LOWORD(wParam));
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRBkgroundSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    else if (msg == WM_BKGROUND_PICS_FOUND)
        ShowMorePictures();
    return 1;
}

LRESULT CQMRBkgroundSetPage::OnLButtonDown(UINT flags, POINT pt) {
    const int index = HitTestThumbnail(pt);
    if (index != -1) {
        // HitTestThumbnail gives an overall index, while m_nCurSel holds the position on the
        // screen, 0 to 5, which MoveFrame and Apply work with.
        m_nCurSel = index - m_nFirstIndex;
        MoveFrame(m_nCurSel);
        if (m_pCommParser != nullptr) {
            m_pCommParser->KeyDown(KEYID_TOUCH);
            m_pCommParser->KeyUp(KEYID_TOUCH);
            NKDbgPrintfW(L"--PQD---CQMRBkgroundSetPage::OnLButtonDown  FF\r\n");
        }
    }
    return CQMRSettingBase::OnLButtonDown(flags, pt);
}

LRESULT CQMRBkgroundSetPage::OnLButtonUp(UINT flags, POINT pt) {
    return CQMRSettingBase::OnLButtonUp(flags, pt);
}

// ---- Apply ----

// The card picture becomes the copy the registry names and the kept copy on the flash. The picture is read
// once and must be whole; both copies are written beside the old ones and take their places only when both
// are whole, so a failure leaves the old kept copy. The kept copy of the other extension goes last.
// stored: the copy the registry names.
bool CQMRBkgroundSetPage::CopyUserPicture(const CString& path, CString& stored) {
    const CString extension = GetFileExtension(path);
    if (!IsPictureExtension(extension))
        return false;
    const CString kept = KeptFolder();
    const bool isBmp = extension.CompareNoCase(L"bmp") == 0;
    const CString define = kept + (isBmp ? L"DefineSelf.bmp" : L"DefineSelf.png");
    const CString other = kept + (isBmp ? L"DefineSelf.png" : L"DefineSelf.bmp");
    // The copy keeps the source's file name: with \QMRFlash present, \Card\a\sea.png becomes
    // \QMRFlash\$QMR$\sea.png.
    stored = StoredFolder() + path.Mid(path.ReverseFind(L'\\') + 1);

    std::vector<CString> targets = {stored};
    if (define.CompareNoCase(stored) != 0)
        targets.push_back(define);
    std::vector<BYTE> bytes;
    bool copied = false;
    if (NewFilePath(stored).GetLength() > kMaxPathChars) {
        NKDbgPrintfW(L"---BKGroundSetPage--path too long for the unit: %s--\r\n",
                     static_cast<LPCWSTR>(stored));
    } else if (!ReadPictureFile(path, extension, bytes) ||
               !IsWallpaperPicture(bytes.data(), static_cast<DWORD>(bytes.size()), extension)) {
        NKDbgPrintfW(L"---BKGroundSetPage--not a whole picture: %s--\r\n", static_cast<LPCWSTR>(path));
    } else if (HasRoomFor(stored, bytes.size()) && HasRoomFor(define, bytes.size())) {
        // Both copies get the very bytes that passed the check, so a card pulled out or a file
        // changed after the read cannot alter what is stored.
        copied = ReplaceFilesWith(targets, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    if (!copied) {
        NKDbgPrintfW(L"---BKGroundSetPage--COPY--FAILED--bCopyToDefine = %d--\r\n", 0);
        return false;
    }
    // SearchPictures uses the first kept file it finds, .png ahead of .bmp on each volume, so a
    // leftover with the other extension could hide the new one. If that file is the source itself
    // it stays, because the page still lists it.
    if (other.CompareNoCase(path) != 0)
        DeleteFileW(other);
    NKDbgPrintfW(L"---BKGroundSetPage--COPY--SUCCESS--bCopyToDefine = %d--\r\n", 1);
    return true;
}

// Records the choice and then tells the page window. For a built-in wallpaper value is the skin
// path and index picks the picture in it; for a user picture value is the copied file and index is
// 0.
void CQMRBkgroundSetPage::StoreWallpaper(const WCHAR* value, DWORD index) {
    WCHAR key[MAX_PATH];
    WallpaperKey(key);
    HKEY hKey = nullptr;
    // The key is opened, not created: where it does not exist nothing is stored and no change is
    // announced.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS) {
        NKDbgPrintfW(L"---BKGroundSetPage--no key %s--\r\n", key);
        return;
    }
    const DWORD size = static_cast<DWORD>((wcslen(value) + 1) * sizeof(WCHAR));
    const bool stored = RegSetValueExW(hKey, L"WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                       size) == ERROR_SUCCESS &&
                        RegSetValueExW(hKey, L"WallPaperIndex", 0, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&index), sizeof index) == ERROR_SUCCESS;
    RegCloseKey(hKey);
    if (!stored) {
        NKDbgPrintfW(L"---BKGroundSetPage--not stored in %s--\r\n", key);
        return;
    }
    // Posted only once both values are written, so a handler that reads them finds a matching
    // pair.
    PostMessageW(m_hPageWnd, WM_WALLPAPER_CHANGED, 1, 0);
}

void CQMRBkgroundSetPage::Apply() {
    // Position 2 on the screen that starts at 6 is wallpaper 8. With nothing listed at all, the
    // initial selection gives index 0, which the range test below turns away.
    const int index = m_nFirstIndex + m_nCurSel;
    NKDbgPrintfW(L"IDC_SETTING_BKSET IDC_SETTING_BKSET IDC_SETTING_BKSET %s %d\r\n", m_szWallpaperSkin,
                 index);
    if (index < 0 || index >= Total())
        return; // nothing listed there
    if (index < m_nBuiltinCount) {
        StoreWallpaper(m_szWallpaperSkin, static_cast<DWORD>(index));
        return;
    }
    CString path, stored;
    if (!UserPicture(index - m_nBuiltinCount, path))
        return;
    // Without a loader nothing here can draw it to ask.
    if (m_spImageLoader != nullptr &&
        !PictureDrawsWhole(m_spImageLoader, path, m_nThumbWidth, m_nThumbHeight)) {
        NKDbgPrintfW(L"---BKGroundSetPage--the picture cannot be drawn: %s--\r\n",
                     static_cast<LPCWSTR>(path));
        NKDbgPrintfW(L"---BKGroundSetPage--COPY--FAILED--bCopyToDefine = %d--\r\n", 0);
        return;
    }
    if (CopyUserPicture(path, stored))
        StoreWallpaper(stored, 0);
}

// ---- picture search ----

DWORD WINAPI CQMRBkgroundSetPage::ProcSreachPic(LPVOID param) {
    NKDbgPrintfW(L"ProcSreachPic ProcSreachPic ProcSreachPic\r\n");
    // Started by InitPage with the page itself.
    static_cast<CQMRBkgroundSetPage*>(param)->SearchPictures();
    return 0;
}

bool CQMRBkgroundSetPage::StopRequested() const {
    // Exchanging 0 for 0 leaves the flag as it is and returns its value, which makes this an
    // interlocked read.
    return InterlockedCompareExchange(const_cast<volatile LONG*>(&m_bStopSearch), 0, 0) != 0;
}

void CQMRBkgroundSetPage::AddUserPicture(const CString& path) {
    {
        // The picture is added before the flag is tested. If the flag is still set, the handler of
        // the pending message has yet to clear it and count, so it will include this picture.
        CSectionLockGuard guard(&m_lock);
        m_vtUserPics.Add(path);
    }
    // One message at a time: the page takes every picture listed so far when it handles it.
    if (InterlockedExchange(&m_bFoundPosted, 1) == 0)
        PostMessageW(m_hPageWnd, WM_BKGROUND_PICS_FOUND, 0, 0);
}

void CQMRBkgroundSetPage::SearchPictures() {
    const CString root = SearchRoot();

    // The kept copy of the last user wallpaper heads the user pictures, as a copy of its own.
    const WCHAR* const kept[] = {L"\\NANDFlash\\DefineSelf.png", L"\\NANDFlash\\DefineSelf.bmp",
                                 L"\\QMRFlash\\DefineSelf.png", L"\\QMRFlash\\DefineSelf.bmp"};
    // Only the first file that exists is used, even if copying it fails. \NANDFlash\DefineSelf.png
    // is listed as \NANDFlash\DefineSelfShow.png, so applying it again reads another file than the
    // one being replaced.
    for (const WCHAR* define : kept) {
        if (!FileExists(define))
            continue;
        CString show(define);
        show.Insert(show.ReverseFind(L'.'), L"Show");
        if (CopyFileW(define, show, FALSE))
            AddUserPicture(show);
        break;
    }

    CStringArray folders;
    folders.Add(root);
    int found = 0;
    // The array is the queue of a breadth-first walk: subfolders are appended while f advances, so
    // the size is asked again each round and no recursion is needed.
    for (INT_PTR f = 0; f < folders.GetSize() && !StopRequested(); ++f) {
        // This is a copy because the Add below may move the array's storage while the name is
        // still in use.
        const CString folder = folders.GetAt(f);
        const CString pattern = folder + L"*.*";
        // A folder whose search pattern exceeds 259 characters is skipped together with everything
        // below it.
        if (pattern.GetLength() > kMaxPathChars)
            continue;
        WIN32_FIND_DATAW entry = {};
        HANDLE search = FindFirstFileW(pattern, &entry);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            const CString name(entry.cFileName);
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                // Leaving out . and .. keeps the walk from circling. The system folder is
                // recognised by equality, so a folder that is merely hidden, or that has one more
                // attribute bit, is still searched.
                if (name != L"." && name != L".." && entry.dwFileAttributes != kSystemFolder)
                    folders.Add(folder + name + L"\\");
            } else if ((folder + name).GetLength() <= kMaxPathChars &&
                       IsPictureExtension(GetFileExtension(name)) && IsWallpaperImage(folder + name)) {
                AddUserPicture(folder + name);
                ++found;
            }
        } while (!StopRequested() && FindNextFileW(search, &entry));
        FindClose(search);
    }
    NKDbgPrintfW(L"ProcSreachPic end: %d pictures under %s\r\n", found, static_cast<LPCWSTR>(root));
}
