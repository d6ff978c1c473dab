// CQMRCtrl: the state and operations every framework control shares; one subclass per control type.
#pragma once

#include <QMRCtrlState.h>
#include <QMRPage.h>

#include <atomic>

class CQMRCtrl : public IQMRCtrlBase {
public:
    CQMRCtrl(const GUID& type, UINT id, const RECT& rect);
    virtual ~CQMRCtrl();

    // Who the control reports to; set by the page that makes it.
    void Bind(CQMRPage* owner, UINT pageId, UINT subPageId, PFN_QMRCTRLCALLBACK callback, void* context);
    CQMRPage* Owner() const { return m_pOwner; }
    // The page lets go of the control: no more reports, no more touches.
    void Detach();
    void SetPageShown(bool shown) { Edit().pageShown = shown; }
    // Touch messages with key bindings are decided by type: buttons answer with WM_COMMAND when unbound.
    virtual bool IsButtonLike() const { return false; }
    // An unbound release inside a button-like control, just before its page hears WM_COMMAND.
    virtual void OnUnboundClick() {}
    // Whether its scroll reports are WM_VSCROLL (else WM_HSCROLL).
    virtual bool ScrollsVertically() const { return false; }

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP_(BOOL) EnableCtrl(BOOL enable) override;
    STDMETHODIMP_(BOOL) ShowCtrl(int show) override;
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP_(BOOL) IsCtrlVisible() override;
    STDMETHODIMP_(BOOL) GetCtrlRect(RECT* rect) override;
    STDMETHODIMP_(BOOL) GetCtrlLayoutRect(RECT* rect) override;
    STDMETHODIMP_(UINT) GetCtrlID() override;
    STDMETHODIMP Reserved12() override { return E_NOTIMPL; }
    STDMETHODIMP_(BOOL) SetText(const WCHAR* text) override;
    STDMETHODIMP_(BOOL) MoveCtrl(const RECT* rect) override;
    STDMETHODIMP_(BOOL) MoveCtrlTo(int x, int y, int width, int height) override;
    BOOL STDMETHODCALLTYPE SetCtrlImage(const WCHAR* skinPath, int count, ...) override;
    STDMETHODIMP Reserved17() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved18() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved19() override { return E_NOTIMPL; }
    BOOL STDMETHODCALLTYPE SetCtrlColors(int count, ...) override;
    STDMETHODIMP_(BOOL) SetCtrlIntList(const std::vector<int>& values) override;
    STDMETHODIMP Reserved22() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved23() override { return E_NOTIMPL; }
    STDMETHODIMP_(BOOL) SetCtrlFont(int count, const LOGFONTW* fonts) override;
    STDMETHODIMP Reserved25() override { return E_NOTIMPL; }
    STDMETHODIMP_(BOOL) SetTextRect(const RECT* rect) override;
    STDMETHODIMP_(BOOL) MoveTextRect(int x, int y, int width, int height) override;
    STDMETHODIMP_(BOOL) SetTextFormat(UINT drawTextFlags) override;
    STDMETHODIMP Reserved29() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved30() override { return E_NOTIMPL; }
    STDMETHODIMP_(LRESULT) SendCtrlCmd(UINT command, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP_(const stCtrlState*) GetCtrlState() override { return &m_state; }
    STDMETHODIMP_(BOOL) IsCtrlEnabled() override { return m_state.enabled; }
    STDMETHODIMP_(BOOL) OnTouchDown(POINT pt) override;
    STDMETHODIMP_(BOOL) OnTouchMove(POINT pt) override;
    STDMETHODIMP_(BOOL) OnTouchUp(POINT pt) override;
    STDMETHODIMP_(BOOL) OnTouchHold() override;
    STDMETHODIMP_(BOOL) HitTest(POINT pt) override;

    // Sets images from a list (the vector form of CreateCtrl).
    void SetImages(const WCHAR* skinPath, const std::vector<int>& images);

protected:
    // Type-specific commands; answers -1 for a command the type does not know.
    virtual LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam);
    // Touch hooks; the defaults report press and release.
    virtual bool TakesTouchWhenDisabled() const { return false; }
    // Whether a touch inside stops here; one that doesn't goes to the control below.
    virtual bool TakesTouches() const { return true; }
    virtual void OnPress(POINT pt);
    virtual void OnDrag(POINT pt);
    virtual void OnRelease(POINT pt, bool inside);
    virtual void OnMoved() {}
    void Report(UINT event, UINT value);
    bool Contains(POINT pt) const;
    // While a bound control is held, a window-less timer repeats the hold report.
    void StartHoldTimer();
    void StopHoldTimer();
    // Refuses a command with a debug line naming it.
    LRESULT Refuse(UINT command, const wchar_t* why);

    // The state to read, and the state to change: every change goes through Edit, which bumps the
    // revision the renderer compares to find what to repaint.
    const stCtrlState& State() const { return m_state; }
    stCtrlState& Edit() {
        ++m_state.revision;
        return m_state;
    }
    // A type with state of its own (CQMRTypedCtrl) hands it over once, in its constructor.
    void HoldTypeState(const void* typeState) { m_state.typeState = typeState; }

private:
    stCtrlState m_state;
    class TouchHold;
    static void CALLBACK HoldTimerProc(HWND, UINT, UINT_PTR id, DWORD);
    std::atomic<ULONG> m_refs{1};
    UINT_PTR m_nHoldTimer = 0;
    bool m_bFirstHold = true;
    CQMRPage* m_pOwner = nullptr;
    PFN_QMRCTRLCALLBACK m_pfnCallBack = nullptr;
    void* m_pCallBackParam = nullptr;
    bool m_bHeld = false;
};

// First hold report after a press, then the repeat period, in milliseconds.
constexpr UINT kHoldDelayMs = 500;
constexpr UINT kHoldRepeatMs = 200;

// Makes the control class for a type id; null for an unknown type.
CQMRCtrl* CreateCtrlOfType(const GUID& type, UINT id, const RECT& rect);
// The framework's own controls can be recognised (other IQMRCtrlBase objects are the host's).
CQMRCtrl* AsFrameworkCtrl(IQMRCtrlBase* ctrl);
