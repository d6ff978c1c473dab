// The host shell core: loads page plug-ins, hands them their interfaces, runs the loop and routes touches.
#pragma once

#include <QMRPage.h>
#include <QMRProcessor.h>
#include <parsers/QMRCommParser.h>

#include "HostMessages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qmr::host {

class CHostDialer;
class CHostImageLoader;
class CHostProcessor;
class CHostHeadBand;
class CHostWallpaper;

// The wallpaper drawn below every page, as the registry names it.
struct HostWallpaper {
    std::wstring path; // "WallPaper": a skin file or a picture file
    DWORD index = 0;   // "WallPaperIndex": the skin's image
    bool drawn = false;
    int changes = 0; // WM_WALLPAPER_CHANGED taken
};

// One loaded page plug-in and the page object it handed out.
struct HostedPage {
    int pageId = 0;
    std::wstring file; // as given to LoadPage
    HMODULE module = nullptr;
    CQMRPage* page = nullptr;
    HWND wnd = nullptr;
    CHostImageLoader* loader = nullptr; // kind 0 for this page, its display list
    int createResult = 0;
    int tipRefreshes = 0; // WM_TIP_REFRESH received on the page window
};

// Every page plug-in in the device's \Windows (libraries that export QueryPageId and CreatePage), sorted.
// With `scanned`, each library looked at stays loaded there for the caller to free once the pages are
// loaded, so that loading them and the servers they start finds the libraries loaded already.
std::vector<std::wstring> DevicePlugins(std::vector<HMODULE>* scanned = nullptr);

// Everything runs on the thread that calls Start; the device must be selected before.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Registers the device's servers at first start, makes the host window, the common parser and the
    // system processor. False with a reason.
    bool Start(std::string& error);
    // Loads a page plug-in by unit file name (bare names are found beside the host program), asks its page
    // id, has it make its page and hands it callback, window and interfaces. Page 17 is then initialised and
    // shown; other pages are initialised and shown at once.
    bool LoadPage(const std::wstring& file, std::string& error);
    // Closes every page (ClosePage for page 17, the destructor for the others) and frees the libraries.
    void Stop();

    const std::vector<std::unique_ptr<HostedPage>>& Pages() const { return m_pages; }
    HostedPage* Find(int pageId);
    // Every page's display list for the renderer, bottom first: the settings page, then the others, the tip
    // page (255) on top; below them all the wallpaper.
    std::vector<const std::vector<IQMRCtrlBase*>*> DisplayLists() const;

    // SwitchSubPage on the settings page (17).
    bool Switch(UINT subPage, std::string& error);
    // Whether the settings page now draws a sub-page: some drawn control of a page object other than the
    // main menu's (whose controls carry sub-page kMenuSubPage). False after a switch to a number no page
    // has, or whose page could not be made.
    bool SubPageShown() const;
    static constexpr UINT kMenuSubPage = 1;
    // One turn of the loop: the unit's due reports, every pending message and due timer.
    void Turn();
    // Lets ms of virtual time pass, firing timers in order; false on the real clock.
    bool Wait(uint64_t ms);
    // Turns the loop in real time (the virtual clock stands still) until nothing has happened for
    // kSettleQuietMs or ms have passed, so work on other threads can finish and post its results; false
    // when the loop was still busy at the end.
    bool Settle(uint64_t ms);
    static constexpr uint64_t kSettleQuietMs = 100;

    // The storage card: its folder (the SD card profile's, "Storagecard" by default; empty folder for that)
    // leaves fs/ for <device>/card-out and comes back, with the change notifications a card gives. The host
    // puts a card left out back when it starts and stops. False with a reason.
    bool CardOut(const std::wstring& folder, std::string& error);
    bool CardIn(const std::wstring& folder, std::string& error);

    // Unit paths and registry keys whose contents the dump shows ("files", "registry"), in the order
    // added; each once. A key must start with a known root (HKLM, HKEY_LOCAL_MACHINE, HKCU, ...).
    void DumpFile(const std::wstring& unitPath);
    bool DumpKey(const std::wstring& key, std::string& error);

    // A finger on the screen, in screen coordinates.
    void TouchDown(POINT pt);
    void TouchMove(POINT pt);
    void TouchUp(POINT pt);
    // One more hold of the control under the finger at once (the framework repeats holds by itself);
    // false when no control is held.
    bool HoldTick();
    // The shown control with the id, top-most first over every page; null when none is shown.
    IQMRCtrlBase* ShownCtrl(UINT id) const;
    IQMRCtrlBase* HeldCtrl() const { return m_touchCtrl; }

    // WM_TIP_COMMAND and WM_ICONBAR_SWITCH to the tip page (255); false when there is none.
    bool TipCommand(const stTipCommand& command, std::string& error);
    bool IconBar(bool on, std::string& error);

    // The GPS receiver's fix moves (degrees north and east, km/h) and is reported at once when the
    // receiver has a fix; while it has one, the fix is reported every kGpsReportMs too.
    void GpsFix(double latitude, double longitude, double speed);
    static constexpr UINT kGpsReportMs = 1000;

    // The dump: pages with every control, the unit's call log, the debug log (UTF-8 JSON).
    std::string Dump() const;
    // What the run showed: each noted step, then per page its sub-page and the controls it draws (shown,
    // on a shown page) by id, type and text, and why the others are not drawn.
    std::string Summary() const;
    // Keeps the settings page's sub-page and drawn controls under label (a script's switch) for Summary;
    // the latest kMaxSteps are kept.
    void NoteStep(const std::string& label);
    static constexpr size_t kMaxSteps = 1000;

    // Whether Start makes the dialer program's window "QmrDialer" (it does unless told otherwise before).
    void SetDialerWindow(bool on) { m_dialerWanted = on; }
    // The dialer's window, null when there is none.
    const CHostDialer* Dialer() const { return m_dialer.get(); }
    // The wallpaper read at Start and again on each WM_WALLPAPER_CHANGED a page posts.
    HostWallpaper Wallpaper() const;

    IQMRCommParser* CommParser() const { return m_commParser; }
    IQMRProcessor* Processor() const;
    HWND Window() const { return m_hostWnd; }
    // Sub-page switches done, in order (menu keys and Switch): the latest kMaxSwitches, so a long run stays
    // the same size; SwitchesLeftOut counts the earlier ones.
    const std::vector<UINT>& Switches() const { return m_switches; }
    size_t SwitchesLeftOut() const { return m_switchesLeftOut; }
    static constexpr size_t kMaxSwitches = 1000;

private:
    static LRESULT CALLBACK HostWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PageWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static void CtrlCallBack(IQMRCtrlBase* ctrl, GUID type, UINT event, void* context, UINT value);
    void OnMenuKey(UINT key, UINT subPage);
    HostedPage* PageOfWindow(HWND wnd);
    IQMRCtrlBase* CtrlAt(const HostedPage& page, POINT pt) const;
    // The finger goes down on the page's top-most shown control under it, if any (held until the up).
    void PressCtrl(HostedPage& page, POINT pt);
    int SubPageOf(const HostedPage& page) const;
    // The setting parser's GPS monitor report of the receiver's fix; nothing while it has none.
    void ReportGps();
    std::string PageSummary(const HostedPage& page, bool listDrawn) const;

    bool m_started = false;
    bool m_comInit = false;
    HWND m_hostWnd = nullptr;
    IQMRCommParser* m_commParser = nullptr;
    std::unique_ptr<CHostProcessor> m_processor;
    bool m_dialerWanted = true;
    std::unique_ptr<CHostDialer> m_dialer;
    std::unique_ptr<CHostWallpaper> m_wallpaper;
    std::unique_ptr<CHostHeadBand> m_headBand;
    UINT m_subPage = 0;
    int m_menuToken = 0;
    int m_gpsReports = 0;
    std::vector<std::unique_ptr<HostedPage>> m_pages;
    std::vector<UINT> m_switches;
    size_t m_switchesLeftOut = 0;
    std::deque<std::string> m_steps; // the latest kMaxSteps, so a long script stays the same size
    size_t m_stepsLeftOut = 0;
    std::vector<std::wstring> m_dumpFiles;
    std::vector<std::wstring> m_dumpKeys;
    CQMRPage* m_containerRegistered = nullptr; // registered with the common parser for WM_COMM_INFO

    // The finger that is down: which page took it, and the control it went to.
    enum class Touch { None, Tip, Page } m_touch = Touch::None;
    HostedPage* m_touchPage = nullptr;
    IQMRCtrlBase* m_touchCtrl = nullptr;
};

// File stem of a server ("QMRCommParser"), and the server a script names by stem or short alias.
std::string ServerFileStem(int server);
bool ServerFromName(const std::string& name, int& server);

} // namespace qmr::host
