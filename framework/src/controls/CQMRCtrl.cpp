// CQMRCtrl: shared control state, reference counting, touches and the commands every control takes.
#include "CQMRCtrl.h"

#include <cstdarg>
#include <map>
#include <mutex>

// Framework-internal IID: QueryInterface with it answers the CQMRCtrl behind an interface.
// {0B7E4A31-9C2F-4D18-A6E3-55F0C2B1D907}
DEFINE_GUID(IID_CQMRCtrlImpl, 0x0B7E4A31, 0x9C2F, 0x4D18, 0xA6, 0xE3, 0x55, 0xF0, 0xC2, 0xB1, 0xD9, 0x07);

namespace {
constexpr int kMaxImages = 64;
// Guards g_holdTimers. The timer callback receives only an id, so the map is its way back to the
// control.
std::mutex g_holdLock;
std::map<UINT_PTR, CQMRCtrl*> g_holdTimers; // each entry holds a reference
constexpr int kMaxColors = 16;
} // namespace

// An object that does not answer the internal IID yields null, so the cast is made only on a
// CQMRCtrl. The caller borrows the pointer and must not release it.
CQMRCtrl* AsFrameworkCtrl(IQMRCtrlBase* ctrl) {
    if (!ctrl)
        return nullptr;
    void* self = nullptr;
    if (ctrl->QueryInterface(IID_CQMRCtrlImpl, &self) != S_OK)
        return nullptr;
    return static_cast<CQMRCtrl*>(self); // this query adds no reference
}

CQMRCtrl::CQMRCtrl(const GUID& type, UINT id, const RECT& rect) {
    m_state.type = type;
    m_state.id = id;
    m_state.rect = rect;
    // Both rectangles start equal; MoveCtrl later changes rect alone, so layoutRect keeps the
    // position given at creation.
    m_state.layoutRect = rect;
}

CQMRCtrl::~CQMRCtrl() = default;

// Owner and context are kept as plain pointers without a reference, so they must stay valid until
// Detach clears them.
void CQMRCtrl::Bind(CQMRPage* owner, UINT pageId, UINT subPageId, PFN_QMRCTRLCALLBACK callback,
                    void* context) {
    m_pOwner = owner;
    m_state.pageId = pageId;
    m_state.subPageId = subPageId;
    m_pfnCallBack = callback;
    m_pCallBackParam = context;
}

// The caller must hold its own reference: stopping the timer releases one, and members are written
// after that.
void CQMRCtrl::Detach() {
    StopHoldTimer();
    m_state.attached = false;
    m_state.pressed = false;
    m_bHeld = false;
    m_pOwner = nullptr;
    m_pfnCallBack = nullptr;
    m_pCallBackParam = nullptr;
}

STDMETHODIMP CQMRCtrl::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    // This branch adds no reference, unlike the public interfaces below, whose callers must
    // Release what they get.
    if (IsEqualIID(riid, IID_CQMRCtrlImpl)) {
        *object = this;
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IQMRCtrlBase)) {
        *object = static_cast<IQMRCtrlBase*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CQMRCtrl::AddRef() {
    return ++m_refs;
}

STDMETHODIMP_(ULONG) CQMRCtrl::Release() {
    // The count is copied to a local because no member may be read after delete this.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP_(BOOL) CQMRCtrl::EnableCtrl(BOOL enable) {
    m_state.enabled = enable != FALSE;
    // Disabling in mid-touch ends the touch without a release report, unless the type accepts
    // touches while disabled. The later OnTouchUp then returns FALSE.
    if (!m_state.enabled && !TakesTouchWhenDisabled()) {
        m_state.pressed = false;
        m_bHeld = false;
        StopHoldTimer();
    }
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::ShowCtrl(int show) {
    // Any other value is refused and leaves visibility as it was.
    if (show != CTRL_HIDE && show != CTRL_SHOW && show != 1)
        return FALSE;
    m_state.visible = show != CTRL_HIDE;
    if (!m_state.visible) {
        m_state.pressed = false;
        m_bHeld = false;
        StopHoldTimer();
    }
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::IsCtrlVisible() {
    return m_state.visible;
}

STDMETHODIMP_(BOOL) CQMRCtrl::GetCtrlRect(RECT* rect) {
    if (!rect)
        return FALSE;
    *rect = m_state.rect;
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::GetCtrlLayoutRect(RECT* rect) {
    if (!rect)
        return FALSE;
    *rect = m_state.layoutRect;
    return TRUE;
}

STDMETHODIMP_(UINT) CQMRCtrl::GetCtrlID() {
    return m_state.id;
}

STDMETHODIMP_(BOOL) CQMRCtrl::SetText(const WCHAR* text) {
    m_state.text = text ? text : L"";
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::MoveCtrl(const RECT* rect) {
    if (!rect)
        return FALSE;
    m_state.rect = *rect;
    // Called after rect is stored, so an override already sees the new position.
    OnMoved();
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::MoveCtrlTo(int x, int y, int width, int height) {
    RECT r = {x, y, x + width, y + height};
    return MoveCtrl(&r);
}

void CQMRCtrl::SetImages(const WCHAR* skinPath, const std::vector<int>& images) {
    m_state.skinPath = skinPath ? skinPath : L"";
    // A longer list is cut silently: 100 images keep the first 64. SetCtrlImage instead refuses
    // such a count.
    m_state.images.assign(images.begin(), images.begin() + std::min<size_t>(images.size(), kMaxImages));
}

BOOL STDMETHODCALLTYPE CQMRCtrl::SetCtrlImage(const WCHAR* skinPath, int count, ...) {
    // Checked before the arguments are read, because count alone decides how many ints va_arg
    // takes. It must match what the caller passed.
    if (count < 0 || count > kMaxImages)
        return FALSE;
    std::vector<int> images;
    va_list ap;
    va_start(ap, count);
    for (int i = 0; i < count; ++i)
        images.push_back(va_arg(ap, int));
    va_end(ap);
    SetImages(skinPath, images);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CQMRCtrl::SetCtrlColors(int count, ...) {
    if (count < 0 || count > kMaxColors)
        return FALSE;
    m_state.colors.clear();
    va_list ap;
    va_start(ap, count);
    for (int i = 0; i < count; ++i)
        m_state.colors.push_back(static_cast<COLORREF>(va_arg(ap, unsigned int)));
    va_end(ap);
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::SetCtrlIntList(const std::vector<int>& values) {
    m_state.intList = values;
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::SetCtrlFont(int count, const LOGFONTW* fonts) {
    if (count < 1 || !fonts)
        return FALSE;
    // Only the first font is used, whatever count says.
    m_state.font = fonts[0];
    m_state.font.lfFaceName[LF_FACESIZE - 1] = L'\0'; // a face name may come unterminated
    m_state.hasFont = true;
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::SetTextRect(const RECT* rect) {
    if (!rect)
        return FALSE;
    m_state.textRect = *rect;
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::MoveTextRect(int x, int y, int width, int height) {
    RECT r = {x, y, x + width, y + height};
    return SetTextRect(&r);
}

STDMETHODIMP_(BOOL) CQMRCtrl::SetTextFormat(UINT drawTextFlags) {
    m_state.textFormat = drawTextFlags;
    return TRUE;
}

// Returns -1 in every case, so a command handler can return its result directly.
LRESULT CQMRCtrl::Refuse(UINT command, const wchar_t* why) {
    wchar_t line[160];
    swprintf(line, sizeof line / sizeof line[0], L"[frame] control %u refuses command 0x%X: %ls\r\n",
             m_state.id, command, why);
    OutputDebugStringW(line);
    return -1;
}

STDMETHODIMP_(LRESULT) CQMRCtrl::SendCtrlCmd(UINT command, WPARAM wParam, LPARAM lParam) {
    // Handled before the virtual Command, so a subclass's override never sees a detach.
    if (command == CTRLCMD_DETACH) {
        if (wParam != 0 || lParam != CTRLCMD_DETACH_MAGIC)
            return Refuse(command, L"detach takes (0, 9999)");
        // The page keeps the control (DeleteCtrl still finds it) but it no longer reports.
        Detach();
        return 0;
    }
    return Command(command, wParam, lParam);
}

LRESULT CQMRCtrl::Command(UINT command, WPARAM, LPARAM) {
    return Refuse(command, L"unknown for this type");
}

bool CQMRCtrl::Contains(POINT pt) const {
    const RECT& r = m_state.rect;
    // Right and bottom edges are outside: with left 0 and right 100, x = 99 hits and x = 100
    // misses.
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

STDMETHODIMP_(BOOL) CQMRCtrl::HitTest(POINT pt) {
    return m_state.attached && m_state.visible && Contains(pt) && TakesTouches();
}

// Keeps the control alive through a touch: the page may delete it while handling the report.
class CQMRCtrl::TouchHold {
public:
    explicit TouchHold(CQMRCtrl* ctrl) : m_ctrl(ctrl) { m_ctrl->AddRef(); }
    ~TouchHold() { m_ctrl->Release(); }
    TouchHold(const TouchHold&) = delete;
    TouchHold& operator=(const TouchHold&) = delete;

private:
    CQMRCtrl* m_ctrl;
};

STDMETHODIMP_(BOOL) CQMRCtrl::OnTouchDown(POINT pt) {
    if (!HitTest(pt) || (!m_state.enabled && !TakesTouchWhenDisabled()))
        return FALSE;
    TouchHold hold(this);
    // Set before OnPress, because the page may detach, hide or disable the control while handling
    // the press. Each of these can clear m_bHeld, and the check below then starts no timer.
    m_bHeld = true;
    m_state.pressed = true;
    OnPress(pt);
    if (m_bHeld)
        StartHoldTimer();
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::OnTouchMove(POINT pt) {
    // A held control keeps getting moves when the finger leaves its rectangle; only the pressed
    // look changes.
    if (!m_bHeld)
        return FALSE;
    TouchHold hold(this);
    m_state.pressed = Contains(pt); // the pressed look follows the finger
    OnDrag(pt);
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::OnTouchUp(POINT pt) {
    if (!m_bHeld)
        return FALSE;
    TouchHold hold(this);
    // The touch is ended before the report, so a handler finds the control already released and
    // its hold timer stopped.
    m_bHeld = false;
    m_state.pressed = false;
    StopHoldTimer();
    OnRelease(pt, Contains(pt));
    return TRUE;
}

STDMETHODIMP_(BOOL) CQMRCtrl::OnTouchHold() {
    if (!m_bHeld)
        return FALSE;
    TouchHold hold(this);
    Report(CTRLEVT_HOLD, 0);
    return TRUE;
}

void CQMRCtrl::OnPress(POINT) {
    Report(CTRLEVT_PRESS, 0);
}
void CQMRCtrl::OnDrag(POINT) {}
void CQMRCtrl::OnRelease(POINT, bool inside) {
    Report(CTRLEVT_RELEASE, inside ? 1 : 0);
}

void CQMRCtrl::Report(UINT event, UINT value) {
    if (!m_state.attached)
        return;
    // Keep the control alive while the page handles the event (a page may delete it meanwhile).
    AddRef();
    // A callback takes the event instead of the owner; the page's OnCtrlEvent runs only when no
    // callback is set.
    if (m_pfnCallBack)
        m_pfnCallBack(this, m_state.type, event, m_pCallBackParam, value);
    else if (m_pOwner)
        m_pOwner->OnCtrlEvent(this, event, value);
    Release();
}

void CQMRCtrl::StartHoldTimer() {
    bool viaCommon = false;
    // Starts nothing if a timer is already running, if there is no owner, or if the page has no
    // key for this id.
    if (m_nHoldTimer || !m_pOwner || m_pOwner->GetPageCtrlKeyID(m_state.id, viaCommon) == 0)
        return;
    UINT_PTR id = SetTimer(nullptr, 0, kHoldDelayMs, &CQMRCtrl::HoldTimerProc);
    if (!id)
        return;
    // This reference belongs to the timer and keeps the map entry's pointer valid. StopHoldTimer
    // gives it back, or HoldTimerProc does when it cannot set the repeat timer.
    AddRef();
    m_nHoldTimer = id;
    m_bFirstHold = true;
    std::lock_guard<std::mutex> lock(g_holdLock);
    g_holdTimers[id] = this;
}

// Does nothing without a running timer, so repeated calls release the reference only once.
void CQMRCtrl::StopHoldTimer() {
    if (!m_nHoldTimer)
        return;
    KillTimer(nullptr, m_nHoldTimer);
    {
        std::lock_guard<std::mutex> lock(g_holdLock);
        g_holdTimers.erase(m_nHoldTimer);
    }
    m_nHoldTimer = 0;
    Release(); // last: it may be the final reference
}

void CALLBACK CQMRCtrl::HoldTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    CQMRCtrl* ctrl = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_holdLock);
        auto it = g_holdTimers.find(id);
        // A tick may already be queued when its timer is killed; it finds no entry here and is
        // dropped.
        if (it == g_holdTimers.end())
            return;
        ctrl = it->second;
    }
    TouchHold hold(ctrl);
    if (ctrl->m_bFirstHold) {
        // After the first report the hold repeats at the shorter period.
        ctrl->m_bFirstHold = false;
        // The timer's reference passes to the new entry, so there is no AddRef. With 500 and 200
        // ms, reports come at about 500, 700 and 900 ms after the press.
        UINT_PTR next = SetTimer(nullptr, 0, kHoldRepeatMs, &CQMRCtrl::HoldTimerProc);
        KillTimer(nullptr, id);
        std::lock_guard<std::mutex> lock(g_holdLock);
        g_holdTimers.erase(id);
        if (next)
            g_holdTimers[next] = ctrl;
        // Zero on failure, so a later StopHoldTimer does not release the reference a second time.
        ctrl->m_nHoldTimer = next;
        if (!next) {
            ctrl->Release(); // the timer's reference; the guard still holds one
            return;
        }
    }
    // Runs with g_holdLock free, because the page's handler may end the touch and StopHoldTimer
    // locks the same non-recursive mutex.
    ctrl->OnTouchHold();
}
