// StubProcessor: a host processor stand-in that does nothing; tests derive from it and override what they
// use.
#pragma once

#include <QMRProcessor.h>

namespace qmr::testing {

class StubProcessor : public IQMRProcessor {
public:
    ULONG refs = 1;

    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetNaviPath(int*, WCHAR*, WCHAR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetNaviPath(int, const WCHAR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurLanguage(CStringArray&, WCHAR*) override { return E_NOTIMPL; }
    STDMETHODIMP ChangeLanguage(const WCHAR*) override { return E_NOTIMPL; }
    STDMETHODIMP_(int) QueryState(int) override { return -1; }
    STDMETHODIMP ResetGps() override { return E_NOTIMPL; }
    STDMETHODIMP BindGpsMonitorWnd(HWND, COLORREF, const COLORREF*, RECT) override { return E_NOTIMPL; }
    STDMETHODIMP RefreshGpsMonitor() override { return E_NOTIMPL; }
    STDMETHODIMP_(int) RetrieveTimeDateOptionParam(CStringArray&, CString&) override { return 0; }
    STDMETHODIMP GetZoneLocalTime(SYSTEMTIME*, int) override { return E_NOTIMPL; }
    STDMETHODIMP_(int) ChangeTimeZone(SYSTEMTIME*, int, SYSTEMTIME) override { return 0; }
    STDMETHODIMP GetSystemVersions(CStringArray&) override { return E_NOTIMPL; }
};

} // namespace qmr::testing
