// StubProcessor: a stand-in for the host's system processor (kind 255). Its language list and processor
// commands (IQMRLanguageList, IQMRProcessorCmd) come from its fields and are recorded; every other call
// answers "not implemented". Tests derive from it and override what else they use.
#pragma once

#include <afx.h>

#include <QMRProcessor.h>

#include <cwchar>
#include <string>
#include <vector>

namespace qmr::testing {

class StubProcessor : public IQMRProcessor, public IQMRLanguageList, public IQMRProcessorCmd {
public:
    virtual ~StubProcessor() = default;
    ULONG refs = 1;
    std::vector<std::wstring> languages;       // GetLanguageList's names
    std::vector<std::wstring> flagKeys;        // GetLanguageList's flag image names
    std::wstring currentLanguage;              // GetCurLanguage; ChangeLanguage sets it
    std::vector<std::wstring> languageChanges; // ChangeLanguage arguments, in order
    std::vector<UINT> processorCmds;           // SendProcessorCmd commands, in order

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IQMRProcessor))
            *object = static_cast<IQMRProcessor*>(this);
        else if (IsEqualGUID(iid, IID_IQMRLanguageList))
            *object = static_cast<IQMRLanguageList*>(this);
        else if (IsEqualGUID(iid, IID_IQMRProcessorCmd))
            *object = static_cast<IQMRProcessorCmd*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }

    STDMETHODIMP GetCurLanguage(CStringArray&, WCHAR* name) override {
        if (currentLanguage.size() >= 256)
            return E_FAIL;
        wcscpy(name, currentLanguage.c_str());
        return S_OK;
    }
    STDMETHODIMP ChangeLanguage(const WCHAR* name) override {
        languageChanges.emplace_back(name);
        currentLanguage = name;
        return S_OK;
    }
    STDMETHODIMP GetLanguageList(CStringArray& names, WCHAR* current, CStringArray& keys) override {
        for (const std::wstring& n : languages)
            names.Add(n.c_str());
        for (const std::wstring& k : flagKeys)
            keys.Add(k.c_str());
        wcscpy(current, currentLanguage.c_str());
        return S_OK;
    }
    STDMETHODIMP SendProcessorCmd(UINT command, WPARAM, LPARAM) override {
        processorCmds.push_back(command);
        return S_OK;
    }

    STDMETHODIMP GetNaviPath(int*, WCHAR*, WCHAR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetNaviPath(int, const WCHAR*) override { return E_NOTIMPL; }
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
