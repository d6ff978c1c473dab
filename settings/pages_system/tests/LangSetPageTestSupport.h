// Doubles for the language page tests: the host's processor with its language list, a loader with a
// flag skin index, and the country-name file in a test device.
#pragma once

#include <afx.h>

#include "SettingTestSupport.h"

#include <QMRHostInterfaces.h>
#include <QMRProcessor.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace langtest {

// The system processor (kind 255) with IQMRLanguageList and IQMRProcessorCmd.
class LangProcessor final : public IQMRProcessor, public IQMRLanguageList, public IQMRProcessorCmd {
public:
    // Filled by the test and handed out by GetLanguageList. It is appended separately from
    // flagKeys, so the two may differ in length.
    std::vector<std::wstring> names;
    std::vector<std::wstring> flagKeys;
    std::wstring current;
    // Read on each query: false makes QueryInterface refuse the list and command interfaces with
    // E_NOINTERFACE, while IUnknown and IQMRProcessor are still answered. Pointers handed out
    // earlier keep working.
    bool answersLists = true;
    std::vector<std::wstring> changes; // ChangeLanguage arguments
    std::vector<UINT> commands;        // SendProcessorCmd commands
    // Starts at 1 for the test's own hold. Release only counts down and never deletes, so the
    // object can be a local or a member, and a balanced user leaves the count where it found it.
    ULONG refs = 1;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // IUnknown goes out through the IQMRProcessor base, so asking for it twice gives the same
        // pointer, as COM identity requires.
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IQMRProcessor))
            *object = static_cast<IQMRProcessor*>(this);
        else if (answersLists && IsEqualGUID(iid, IID_IQMRLanguageList))
            *object = static_cast<IQMRLanguageList*>(this);
        else if (answersLists && IsEqualGUID(iid, IID_IQMRProcessorCmd))
            *object = static_cast<IQMRProcessorCmd*>(this);
        else
            return E_NOINTERFACE;
        // Reached only when an interface was matched. A refused query returns before this with a
        // null pointer and an unchanged count.
        ++refs;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }

    STDMETHODIMP GetCurLanguage(CStringArray&, WCHAR* name) override {
        // The longest name copied is 255 characters, which fills 256 with its terminator. A longer
        // one gives a test the failure path, with the caller's buffer left alone.
        if (current.size() >= 256)
            return E_FAIL;
        wcscpy(name, current.c_str());
        return S_OK;
    }
    STDMETHODIMP ChangeLanguage(const WCHAR* name) override {
        // The name is not checked against names. It is recorded and becomes current, so a later
        // GetCurLanguage reports it.
        changes.emplace_back(name);
        current = name;
        return S_OK;
    }
    STDMETHODIMP GetLanguageList(CStringArray& out, WCHAR* cur, CStringArray& keys) override {
        // Entries are added to whatever the caller's arrays already hold; neither array is cleared
        // first.
        for (const std::wstring& n : names)
            out.Add(n.c_str());
        for (const std::wstring& k : flagKeys)
            keys.Add(k.c_str());
        wcscpy(cur, current.c_str());
        return S_OK;
    }
    STDMETHODIMP SendProcessorCmd(UINT command, WPARAM, LPARAM) override {
        // Only the command code is kept; the two parameters are dropped.
        commands.push_back(command);
        return S_OK;
    }

    // The remaining methods are inert: they record nothing and leave their output arguments
    // untouched, whatever they return.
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

// The image loader (kind 0): keeps the controls registered with it and, when it offers a skin index,
// knows a few flag image names.
class FlagLoader final : public IQMRImageLoader, public IQMRSkinIndex {
public:
    // Does the actual loader work: the IQMRImageLoader calls below are passed straight to it, so
    // tests look here for registered controls.
    settingtest::TestImageLoader ctrls;
    bool offersSkinIndex = true;
    std::map<std::wstring, int> flags;
    std::vector<std::wstring> skinPaths; // as GetQSkinImageIndex received them
    ULONG refs = 1;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // The skin index is the only interface answered; even IUnknown is refused. Users must
        // therefore keep the loader pointer they were given.
        if (offersSkinIndex && IsEqualGUID(iid, IID_IQMRSkinIndex)) {
            *object = static_cast<IQMRSkinIndex*>(this);
            ++refs;
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP AddCtrl(IQMRCtrlBase* ctrl) override { return ctrls.AddCtrl(ctrl); }
    STDMETHODIMP RemoveCtrl(IQMRCtrlBase* ctrl) override { return ctrls.RemoveCtrl(ctrl); }
    STDMETHODIMP LoadQSkinImage(const WCHAR* path, int id, IQMRImage** image) override {
        return ctrls.LoadQSkinImage(path, id, image);
    }
    STDMETHODIMP CreateBitmap(IQMRImage** bitmap, int w, int h, int bits, DWORD a, COLORREF key, DWORD b,
                              int c, DWORD d) override {
        return ctrls.CreateBitmap(bitmap, w, h, bits, a, key, b, c, d);
    }
    STDMETHODIMP GetQSkinInfo(const WCHAR* path, DWORD* info) override {
        return ctrls.GetQSkinInfo(path, info);
    }
    STDMETHODIMP_(int) GetQSkinImageIndex(const WCHAR* skinPath, const WCHAR* name, int) override {
        // Recorded before the lookup, so a path shows up even when the flag name is unknown. The
        // path plays no part in the result: the same name gives the same index for any skin.
        skinPaths.emplace_back(skinPath);
        auto it = flags.find(name);
        return it == flags.end() ? -1 : it->second;
    }
};

// The unit's UTF-16LE form of a text file: no byte-order mark, CRLF line ends.
inline std::string Utf16File(const std::vector<std::wstring>& lines) {
    std::string bytes;
    for (const std::wstring& line : lines) {
        // The line end is added here, so callers pass lines without one.
        for (wchar_t c : line + L"\r\n") {
            // Low byte first: L'A' (0x0041) becomes 41 00. Only the low 16 bits of each character
            // are written.
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
    }
    return bytes;
}

// "CountryName.lng" beside the host program with one key per name (key = value = name).
inline void WriteCountryFile(const qmr::testing::TempDevice& device, const std::vector<std::wstring>& names) {
    // Names {"A", "B"} give the lines [CountryName], Key0=A, Key1=B and [-CountryName-]. An empty
    // list leaves just the two section marks.
    std::vector<std::wstring> lines = {L"[CountryName]"};
    for (size_t i = 0; i < names.size(); ++i)
        lines.push_back(L"Key" + std::to_wstring(i) + L"=" + names[i]);
    lines.push_back(L"[-CountryName-]");
    device.writeFile("Windows/CountryName.lng", Utf16File(lines));
}

// Language names "L0" .. "L<n-1>".
inline std::vector<std::wstring> Names(int n) {
    // Names(3) gives L0, L1, L2; zero or a negative count gives an empty list.
    std::vector<std::wstring> names;
    for (int i = 0; i < n; ++i)
        names.push_back(L"L" + std::to_wstring(i));
    return names;
}

} // namespace langtest
