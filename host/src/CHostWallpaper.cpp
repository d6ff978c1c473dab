// CHostWallpaper: registry values to a full-screen bitmap in a picture control of a layer page of its own.
#include "CHostWallpaper.h"

#include "CHostImageLoader.h"
#include "HostJson.h"

#include <qmr/text.h>

#include <QMRCtrlCmd.h>
#include <QMRCtrlTypes.h>
#include <QMRHostInterfaces.h>

namespace qmr::host {

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr UINT kPictureId = 1;

// The key below HKEY_CURRENT_USER that holds the values, as the unit's "SavePath.dll" names it.
std::wstring WallpaperKey() {
    WCHAR key[MAX_PATH] = L"HXPSoftware";
    if (HMODULE library = LoadLibraryW(L"SavePath.dll")) {
        typedef BOOL (*PFN_GETPATH)(WCHAR*, int);
        if (auto getPath = reinterpret_cast<PFN_GETPATH>(GetProcAddressW(library, L"GetPath")))
            getPath(key, 0);
        key[MAX_PATH - 1] = L'\0';
        FreeLibrary(library);
    }
    return key;
}
} // namespace

CHostWallpaper::CHostWallpaper() : m_loader(new CHostImageLoader()) {
    m_layer.AddInterfacePointer(static_cast<IQMRImageLoader*>(m_loader), 0);
    RECT screen = {0, 0, kWidth, kHeight};
    m_layer.CreateCtrl(0, 0, nullptr, nullptr, nullptr, &m_picture, CTRLTYPE_PICTURE, kPictureId, &screen,
                       nullptr, 1u, static_cast<int>(IMAGE_INDEX_NONE));
    m_layer.ShowPage(1);
    Show(nullptr);
}

CHostWallpaper::~CHostWallpaper() {
    m_layer.ClearInterfacePointer(0);
    m_loader->ReleaseControls();
    m_loader->Release();
}

const std::vector<IQMRCtrlBase*>& CHostWallpaper::DisplayList() const {
    return m_loader->DisplayList();
}

void CHostWallpaper::Show(IQMRImage* bitmap) {
    m_state.drawn = bitmap != nullptr;
    if (m_picture == nullptr)
        return;
    m_picture->SendCtrlCmd(CTRLCMD_SETBITMAP, reinterpret_cast<WPARAM>(bitmap), 0);
    m_picture->ShowCtrl(bitmap != nullptr ? 5 : 0);
}

void CHostWallpaper::Changed() {
    ++m_state.changes;
    Reload();
}

void CHostWallpaper::Reload() {
    const int changes = m_state.changes;
    m_state = HostWallpaper();
    m_state.changes = changes;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, WallpaperKey().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        m_why = "no wallpaper key";
        return Show(nullptr);
    }
    // The longest path the unit holds and its terminator, and one more for a value stored without one.
    WCHAR path[MAX_PATH + 1] = {};
    DWORD size = sizeof path - sizeof(WCHAR), type = 0;
    const bool havePath = RegQueryValueExW(key, L"WallPaper", nullptr, &type, reinterpret_cast<BYTE*>(path),
                                           &size) == ERROR_SUCCESS &&
                          type == REG_SZ;
    DWORD index = 0;
    size = sizeof index;
    const bool haveIndex = RegQueryValueExW(key, L"WallPaperIndex", nullptr, &type,
                                            reinterpret_cast<BYTE*>(&index), &size) == ERROR_SUCCESS &&
                           type == REG_DWORD;
    RegCloseKey(key);
    if (!havePath || !haveIndex) {
        m_why = "no wallpaper values";
        return Show(nullptr);
    }
    m_state.path = path;
    m_state.index = index;

    // A skin's image by its index; a picture file is image 0 of itself.
    IQMRImage* image = nullptr;
    if (FAILED(m_loader->LoadQSkinImage(path, static_cast<int>(index), &image)) || image == nullptr) {
        m_why = "the image cannot be loaded";
        return Show(nullptr);
    }
    IQMRImage* bitmap = nullptr;
    RECT r = {};
    const bool drawn =
        SUCCEEDED(m_loader->CreateBitmap(&bitmap, kWidth, kHeight, 16, 0, 0xFF00FF, 0, 32, 0)) &&
        SUCCEEDED(image->GetImageSize(&r)) &&
        SUCCEEDED(image->DrawImage(0, 0, kWidth, kHeight, bitmap, 0, 0, r.right - r.left, r.bottom - r.top,
                                   SRCCOPY, 0, 0));
    image->Release();
    if (!drawn) {
        if (bitmap != nullptr)
            bitmap->Release();
        m_why = "the image cannot be drawn";
        return Show(nullptr);
    }
    m_why.clear();
    Show(bitmap);
    bitmap->Release(); // the picture holds its own reference
}

std::string CHostWallpaper::Json() const {
    std::string out = "{\"path\":" + JsonText(m_state.path) + ",\"index\":" + std::to_string(m_state.index) +
                      ",\"drawn\":" + (m_state.drawn ? "true" : "false") +
                      ",\"changes\":" + std::to_string(m_state.changes);
    if (!m_why.empty())
        out += ",\"why\":" + JsonText(qmr::WideFromUtf8(m_why));
    return out + "}";
}

} // namespace qmr::host
