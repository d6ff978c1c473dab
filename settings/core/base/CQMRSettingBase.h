// CQMRSettingBase: the base of every settings page and, as one object, OptionDeck's settings container.
#pragma once

#include <windows.h>

#include <QMRPage.h>
#include <QMRProcessor.h>
#include <parsers/QMRCommParser.h>
#include <parsers/QMRSettingParser.h>

#include "CSectionLock.h"
#include "ParserConnection.h"

// Slots 0 to 34 are the framework's; this class adds 35 to 39. The container is the object that
// m_spContainer points to: it owns the main menu (m_spMainPage) and the sub-page on the right.
class CQMRSettingBase : public CQMRPage {
public:
    CQMRSettingBase();

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;                           // 0
    int InitPage() override;                                                                    // 2
    int ClosePage() override;                                                                   // 3
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override;                    // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;                        // 8
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;                                       // 9
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;                                         // 10
    LRESULT OnMouseMove(UINT flags, POINT pt) override;                                         // 11
    void SetCallBackFunAndHWnd(PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd) override; // 12
    void SwitchSubPage(UINT subPage) override;                                                  // 13
    ~CQMRSettingBase() override;                                                                // 14

protected:
    void CreateCtrls() override; // 28

public:
    virtual void OnFileEnumEnd(); // 35

protected:
    // 36: a WM_SETTING_INFO report (kind, value or record pointer); pages' WindowProc hand it here.
    virtual LRESULT OnSettingInfo(UINT kind, LPARAM record);

public:
    virtual void ShowOnePage(UINT btnId);        // 37: goes on to the main menu
    virtual void HighLightOneBtn(UINT btnId);    // 38: goes on to the main menu
    virtual UINT Subpage2Btnid(UINT subPageNum); // 39: the main menu's answer, 0 without one

    // The framework's GetCtrl for the pages' helpers; null when the page has no such control.
    IQMRCtrlBase* GetCtrlById(int id);
    // Loads fileName from the host program's folder and calls its DllRegisterServer when it has one.
    // TRUE when the library could be loaded.
    BOOL RegisterProgramFolderDll(const WCHAR* fileName);
    // The bottom-most top-level window, other than start and windows with an owner, whose program's module
    // file name is moduleName (case ignored); null when there is none.
    HWND FindWindowByModuleName(HWND start, const WCHAR* moduleName);
    // One layout record into a control of the page, replacing a control of the same id. TRUE when the
    // page holds a control with the record's id at the end.
    BOOL CreateCtrlFromData(stCtrlData* record, UINT subPageId);

    // What the host hands in, kept for every page made later; set on the window thread only.
    static HWND m_shPageWnd;
    static PFN_QMRCTRLCALLBACK m_spfnCtrlCallBack;
    static void* m_spCallBackParam;
    static IQMRImageLoader* m_spImageLoader; // no reference held
    static IQMRProcessor* m_spProcessor;     // one reference per hand-in, kept for the process
    static CQMRSettingBase* m_spMainPage;    // the main menu, owned by the container
    static CQMRSettingBase* m_spContainer;

    ParserConnection<IQMRSettingParser> m_pSettingParser;
    IQMRSettingQuery* m_pSettingQuery = nullptr; // the same object's query interface
    CSectionLock m_lock; // for pages that share data with a worker thread; the base never takes it
    CQMRSettingBase* m_pSubPage = nullptr; // the container's sub-page

private:
    CQMRSettingBase(const CQMRSettingBase&) = delete;
    CQMRSettingBase& operator=(const CQMRSettingBase&) = delete;

    bool IsContainer() const { return m_spContainer == this; }
    void DeleteSubPage();
    void DeleteMainPage();
    void MakeMainPage();
    void SendKey(UINT key, bool viaCommon, LPARAM action);
};
