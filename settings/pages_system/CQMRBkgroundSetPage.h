// CQMRBkgroundSetPage: settings sub-page 13, the wallpapers as thumbnails, six to a screen, and Apply.
#pragma once

#include <windows.h>

#include <afx.h>
#include <afxcoll.h>

#include "CQMRSettingBase.h"

// The picture search to its page: more user pictures are listed (posted to the page window, 0, 0).
#define WM_BKGROUND_PICS_FOUND (WM_APP + 0x103)

// Thumbnail pictures 1820-1825, their selection frame and the three buttons.
#define IDC_SETTING_BKPIC 1820
#define IDC_SETTING_BKFRAME 1840
#define IDC_SETTING_BKPREV 1816
#define IDC_SETTING_BKNEXT 1817
#define IDC_SETTING_BKSET 1818

class CQMRBkgroundSetPage : public CQMRSettingBase {
public:
    CQMRBkgroundSetPage();

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;        // 0
    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;                    // 9
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;                      // 10
    ~CQMRBkgroundSetPage() override;                                         // 14

protected:
    void CreateCtrls() override; // 28

public:
    // Draws the screen whose first thumbnail is the wallpaper of overall index first.
    void LoadThumbnailPage(int first);
    // The overall index of the thumbnail under the point on the shown screen, -1 when none.
    int HitTestThumbnail(POINT pt);
    // The picture search over the card, on a thread of its own (argument: the page).
    static DWORD WINAPI ProcSreachPic(LPVOID param);
    // Copies the card picture at path to the copy the registry names (stored) and the kept copy on the
    // flash; false, with the old copies kept, when the picture is not whole, a path is too long for the
    // unit, the flash lacks room or a copy failed.
    static bool CopyUserPicture(const CString& path, CString& stored);

private:
    static constexpr int kThumbs = 6;

    void MakeCtrl(GUID type, UINT id, const RECT& r, int image0, int image1, UINT imageCount);
    void LoadThumbnail(int position);
    void ReleaseThumbnail(int position);
    void MoveFrame(int position);
    void ShowMorePictures();
    void OnButtonRelease(UINT id);
    void PagePrevious();
    void PageNext();
    void Apply();
    void StoreWallpaper(const WCHAR* value, DWORD index);

    // The search thread's side.
    void SearchPictures();
    void AddUserPicture(const CString& path);
    bool StopRequested() const;

    int Total();
    bool UserPicture(int k, CString& path);

    int m_nThumbHeight = 110;
    int m_nThumbWidth = 158;
    int m_nThumbRows = 2;
    int m_nThumbCols = 3;
    int m_nCurSel = 0;
    int m_nFirstIndex = 0;
    int m_nBuiltinCount = 0;
    WCHAR m_szWallpaperSkin[MAX_PATH] = {};
    WCHAR m_szWallpaperMiniSkin[MAX_PATH] = {};
    IQMRImage* m_pThumbBitmap[kThumbs] = {};
    RECT m_rcThumb[kThumbs] = {};
    HANDLE m_pSearchThread = nullptr; // the search, joined by the destructor
    volatile LONG m_bStopSearch = 0;  // set by the destructor, polled by the search
    volatile LONG m_bFoundPosted = 0; // a WM_BKGROUND_PICS_FOUND is on its way
    CStringArray m_vtUserPics;        // full paths of the user pictures; under m_lock
};
