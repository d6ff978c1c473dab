// CHostWallpaper: the wallpaper the registry names, drawn at screen size below every page.
#pragma once

#include <windows.h>

#include <QMRPage.h>

#include "qmr/host/Host.h"

#include <string>
#include <vector>

namespace qmr::host {

class CHostImageLoader;

class CHostWallpaper {
public:
    CHostWallpaper();
    ~CHostWallpaper();
    CHostWallpaper(const CHostWallpaper&) = delete;
    CHostWallpaper& operator=(const CHostWallpaper&) = delete;

    // Reads "WallPaper" and "WallPaperIndex" under the current user's key that "SavePath.dll" names and
    // draws that image (a skin's image by index, or a picture file); nothing is drawn when the values are
    // missing or the image cannot be loaded.
    void Reload();
    // A page announced new values (WM_WALLPAPER_CHANGED): counted, then Reload.
    void Changed();

    // One full-screen picture, or nothing drawn.
    const std::vector<IQMRCtrlBase*>& DisplayList() const;
    // {"path": the value, "index": the index, "drawn": whether a picture is drawn, "why": when not}.
    std::string Json() const;
    const HostWallpaper& State() const { return m_state; }

private:
    void Show(IQMRImage* bitmap);

    CHostImageLoader* m_loader = nullptr;
    CQMRPage m_layer; // the framework page that holds the picture control
    IQMRCtrlBase* m_picture = nullptr;
    HostWallpaper m_state;
    std::string m_why = "not read yet";
};

} // namespace qmr::host
