// CQMRPage: the framework's page class that every page derives from, with its fixed virtual slot order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "QMRCtrlBase.h"
#include "QMRCtrlCmd.h"
#include "QMRCtrlData.h"
#include "QMRCtrlTypes.h"
#include "QMRHostInterfaces.h"
#include "QMRListItemData.h"
#include "QMRPageMsg.h"
#include "QMRXmlReader.h"

struct IQMRCommParser;
class CQMRPageImpl;

#ifndef QMRPAGEFRAME_API
#define QMRPAGEFRAME_API __attribute__((visibility("default")))
#endif

// Virtual operations keep their order: pages override them in this order, and the host calls by slot.
// (On this ABI the virtual destructor takes two vtable entries, so slots after 14 sit one entry later.)
class QMRPAGEFRAME_API CQMRPage {
public:
    CQMRPage();

    virtual LRESULT AddInterfacePointer(void* pInterface, int kind);                           // 0
    virtual LRESULT ClearInterfacePointer(int kind);                                           // 1
    virtual int InitPage();                                                                    // 2
    virtual int ClosePage();                                                                   // 3
    virtual int ShowPage(int show);                                                            // 4
    virtual void InitLanguage();                                                               // 5
    virtual int GetPageID();                                                                   // 6
    virtual LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam);                    // 7
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);                        // 8
    virtual LRESULT OnLButtonDown(UINT flags, POINT pt);                                       // 9
    virtual LRESULT OnLButtonUp(UINT flags, POINT pt);                                         // 10
    virtual LRESULT OnMouseMove(UINT flags, POINT pt);                                         // 11
    virtual void SetCallBackFunAndHWnd(PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd); // 12
    virtual void SwitchSubPage(UINT subPage);                                                  // 13
    virtual ~CQMRPage();                                                                       // 14
    // 15, 16: a control of the type, registered with the page and its control host; *out is the
    // control (no reference added for the caller) or null. Returns 1 when made.
    virtual int CreateCtrl(UINT pageId, UINT subPageId, PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd,
                           IQMRCtrlBase** out, GUID type, UINT id, RECT* rect, const WCHAR* skinPath,
                           std::vector<int> images);
    virtual int CreateCtrl(UINT pageId, UINT subPageId, PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd,
                           IQMRCtrlBase** out, GUID type, UINT id, RECT* rect, const WCHAR* skinPath,
                           UINT imageCount, ...);
    // 17, 18: as 15, 16, placed at position in the page's control order (drawing order).
    virtual int InsertCtrl(UINT pageId, UINT subPageId, int position, PFN_QMRCTRLCALLBACK callback,
                           void* context, HWND wnd, IQMRCtrlBase** out, GUID type, UINT id, RECT* rect,
                           const WCHAR* skinPath, std::vector<int> images);
    virtual int InsertCtrl(UINT pageId, UINT subPageId, int position, PFN_QMRCTRLCALLBACK callback,
                           void* context, HWND wnd, IQMRCtrlBase** out, GUID type, UINT id, RECT* rect,
                           const WCHAR* skinPath, UINT imageCount, ...);
    virtual int DeleteCtrl(UINT id);                           // 19
    virtual int ShowPagaIdCtrl(UINT subPageId, int show);      // 20
    virtual void SetHeadPageDisplayMode(int mode);             // 21
    virtual void HeadPageAutoMove();                           // 22
    virtual void InsertIcon(IQMRCtrlBase* icon, int position); // 23
    virtual void RemoveIcon(IQMRCtrlBase* icon);               // 24
    virtual void SetTitleText(const WCHAR* text, int mode);    // 25
    virtual void SetTitleText(const WCHAR* text);              // 26
    virtual int CreateCtrlFromXml(stCtrlData* record);         // 27

protected:
    virtual void CreateCtrls();                      // 28
    virtual int CreateXMLCtrls();                    // 29: number of controls made
    virtual void DeleteAllCtrl();                    // 30
    virtual void DeleteSubPageCtrls(UINT subPageId); // 31
    virtual IQMRCtrlBase* GetCtrl(int id);           // 32: no reference added
    virtual void ReleaseAll();                       // 33
    virtual int GetCtrlXmlData(const WCHAR* layoutFile, int id, stCtrlData& record); // 34

public:
    // 0 for an unbound control; viaCommon says whether the key goes through the common parser.
    UINT GetPageCtrlKeyID(UINT id, bool& viaCommon);
    // The callback parsers call: hands (msg, wParam, lParam) to the page's WindowProc before returning.
    static LRESULT OnMcuEventCallBack(UINT msg, WPARAM wParam, LPARAM lParam, void* page);

    // Framework services for the host and tests.
    // Turns a control's event into the message for this page's DefWindowProcW and delivers it; the
    // control's own page decides key bindings. Answers DefWindowProcW's result, 0 when nothing was sent.
    LRESULT OnCtrlEvent(IQMRCtrlBase* ctrl, UINT event, UINT value);
    // The controls in drawing order (no references added).
    std::vector<IQMRCtrlBase*> GetCtrls() const;
    // Every control with its state, as UTF-8 JSON.
    std::string DumpCtrlTree() const;
    const WCHAR* GetTitleText() const;
    BOOL IsPageShown() const;

protected:
    void SetPageCtrlKeyID(UINT id, UINT key, bool viaCommon);
    void SetLanguagePath(const WCHAR* fileName);
    void SetXMLPath(const WCHAR* fileName);
    void SetSkinPath(const WCHAR* fileName);
    // Text n of a language file in the current language; framework-owned, valid until the page's next
    // call; an empty text when there is none.
    WCHAR* GetLanguageFileText(const WCHAR* languageFile, int n);
    // Sets text n of the language file on the control and remembers it for InitLanguage.
    void SetCtrlText(const WCHAR* languageFile, UINT id, int n);

public:
    HWND m_hPageWnd = nullptr;
    WCHAR m_szSkinPath[MAX_PATH] = {};
    UINT m_nPageId = 0;
    UINT m_nSubPageId = 0;
    PFN_QMRCTRLCALLBACK m_pfnCtrlCallBack = nullptr;
    void* m_pCallBackParam = nullptr;
    IQMRCommParser* m_pCommParser = nullptr; // kind 2, a reference held
    UINT_PTR m_pContainerShared = 0;
    IQMRImageLoader* m_pCtrlHost = nullptr; // kind 0, a reference held
    IQMRXmlReader* m_pXmlReader = nullptr;  // the framework's, made with the page

private:
    CQMRPage(const CQMRPage&) = delete;
    CQMRPage& operator=(const CQMRPage&) = delete;
    friend class CQMRPageImpl;
    CQMRPageImpl* m_pImpl;
};

// The framework's current UI language for language files (a section name); "" means the file's first.
QMRPAGEFRAME_API void QMRSetCurrentLanguage(const WCHAR* language);
QMRPAGEFRAME_API const WCHAR* QMRGetCurrentLanguage();
