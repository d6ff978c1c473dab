// CHostProcessor: the host's system processor (kind 255) with its language list and command interfaces.
#pragma once

#include "CHostGpsReceiver.h"

#include <QMRProcessor.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace qmr::host {

// Owned by the host: the reference count is kept for callers, the object lives as long as the host.
class CHostProcessor final : public IQMRProcessor, public IQMRLanguageList, public IQMRProcessorCmd {
public:
    // Reads its data from the device's registry (HKLM\Software\QMR\Shell\System), defaults where missing.
    CHostProcessor();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetNaviPath(int* kind, WCHAR* path, WCHAR* second) override;
    STDMETHODIMP SetNaviPath(int kind, const WCHAR* path) override;
    STDMETHODIMP GetCurLanguage(CStringArray& scratch, WCHAR* name) override;
    STDMETHODIMP ChangeLanguage(const WCHAR* name) override;
    STDMETHODIMP_(int) QueryState(int what) override;
    STDMETHODIMP ResetGps() override;
    STDMETHODIMP BindGpsMonitorWnd(HWND page, COLORREF colorKey, const COLORREF* colors, RECT area) override;
    STDMETHODIMP RefreshGpsMonitor() override;
    STDMETHODIMP_(int) RetrieveTimeDateOptionParam(CStringArray& zoneNames, CString& currentZone) override;
    STDMETHODIMP GetZoneLocalTime(SYSTEMTIME* time, int zone) override;
    STDMETHODIMP_(int) ChangeTimeZone(SYSTEMTIME* result, int zone, SYSTEMTIME shown) override;
    STDMETHODIMP GetSystemVersions(CStringArray& versions) override;
    STDMETHODIMP GetLanguageList(CStringArray& names, WCHAR* current, CStringArray& flagKeys) override;
    STDMETHODIMP SendProcessorCmd(UINT command, WPARAM wParam, LPARAM lParam) override;

    // Runs after a change of language is kept, inside the caller's ChangeLanguage.
    void SetLanguageChangedHandler(std::function<void()> handler) {
        m_onLanguageChanged = std::move(handler);
    }

    ULONG References() const { return m_refs; }
    const std::wstring& CurrentLanguage() const { return m_language; }
    const std::wstring& CurrentZone() const { return m_zone; }
    HWND GpsWindow() const { return m_gpsWnd; }
    int GpsRefreshes() const { return m_gpsRefreshes; }
    const CHostGpsReceiver& Gps() const { return m_gps; }
    CHostGpsReceiver& Gps() { return m_gps; }

    // QueryState questions.
    static constexpr int kStateGpsFix = 1;        // 1 with a fix, 0 while searching
    static constexpr int kStateGpsBound = 2;      // 0 while the GPS monitor window may be bound
    static constexpr int kStateGpsSatellites = 3; // satellites in use (0 without a fix)

    // Buffer sizes the callers pass, in characters.
    static constexpr size_t kPathChars = MAX_PATH;
    static constexpr size_t kLanguageNameChars = 256;

    // Minutes east of UTC of a zone name starting "(GMT+hh:mm)" or "(UTC-hh:mm)"; 0 for other names.
    static int ZoneOffsetMinutes(const std::wstring& name);

private:
    void LoadLanguages();
    // The unit reckons its local time in the shell's zone; a zone its table lacks is told in a debug line.
    void TellUnitZone();
    std::atomic<ULONG> m_refs{1};
    std::wstring m_naviPath;
    std::vector<std::wstring> m_versions;
    std::vector<std::wstring> m_languages;
    std::vector<std::wstring> m_flagKeys;
    std::wstring m_language;
    std::vector<std::wstring> m_zones;
    std::wstring m_zone;
    HWND m_gpsWnd = nullptr;
    RECT m_gpsArea = {};
    COLORREF m_gpsColors[4] = {};
    COLORREF m_gpsKey = 0;
    int m_gpsRefreshes = 0;
    CHostGpsReceiver m_gps;
    std::function<void()> m_onLanguageChanged;
};

} // namespace qmr::host
