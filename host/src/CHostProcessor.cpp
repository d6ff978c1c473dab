// CHostProcessor: navigation path, versions, languages, time zones and the GPS monitor binding.
#include "CHostProcessor.h"

#include <afx.h>

#include <QMRPage.h>
#include <qmr/unit/SimUnit.h>

#include <cwchar>

namespace qmr::host {

namespace {
// Answers questions on settings, languages, time zones and GPS from members that are filled from
// one registry key, and writes changes back to it. A new language is also passed to the framework
// and a new zone to the simulated unit, so they follow the shell. A zone is known by its name, and
// ZoneOffsetMinutes reads the offset out of that text for the unit and for local times alike. The
// GPS answers come from m_gps, and RefreshGpsMonitor needs a window bound by BindGpsMonitorWnd
// first.
constexpr const WCHAR* kSystemKey = L"Software\\QMR\\Shell\\System";

// A list in the registry replaces this one as a whole; a shorter one is not filled up from here.
const std::vector<std::wstring> kDefaultVersions = {
    L"QMR-0000-0000-0001", L"1.0.0", L"262144", L"524288", L"4 GB", L"8 GB"};
// The languages the device's language files hold every text in; a device whose files hold more names
// them in "Languages".
const std::vector<std::wstring> kDefaultLanguages = {L"English", L"Chinese"};
// The position in the list in use is the zone number that GetZoneLocalTime and ChangeTimeZone
// take: here 6 is Beijing.
const std::vector<std::wstring> kDefaultZones = {
    L"(GMT-08:00) Pacific Time", L"(GMT-05:00) Eastern Time", L"(GMT) London",        L"(GMT+01:00) Berlin",
    L"(GMT+03:00) Moscow",       L"(GMT+05:30) New Delhi",    L"(GMT+08:00) Beijing", L"(GMT+09:00) Tokyo"};

// The call creates the key when it is missing, so even a first read leaves the key behind. The
// caller closes the handle; null means failure.
HKEY OpenSystemKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSystemKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

// A text or multi-text value as a list of strings; nothing when missing or of another type.
bool ReadStrings(const WCHAR* name, DWORD wantType, std::vector<std::wstring>& out) {
    HKEY key = OpenSystemKey();
    if (key == nullptr)
        return false;
    DWORD type = 0, size = 0;
    bool ok = false;
    // The first query asks for type and size alone. A value of the wrong type, of no bytes, or of
    // 1 MiB and more counts as missing before any memory is taken.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wantType &&
        size > 0 && size < (1u << 20)) {
        // The spare characters also cover an odd size: 5 bytes give 5 / 2 + 2 = 4 characters, room
        // for 8 bytes.
        std::vector<WCHAR> buf(size / sizeof(WCHAR) + 2, L'\0');
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) ==
            ERROR_SUCCESS) {
            out.clear();
            size_t n = size / sizeof(WCHAR);
            size_t start = 0;
            // The loop runs up to n itself, so a last string without a terminator is taken too. A
            // multi-text "A", "B" is stored as A, 0, B, 0, 0: n is 5, strings end at 1 and 3, and
            // the closing zero adds nothing.
            for (size_t i = 0; i <= n; ++i) {
                if (i == n || buf[i] == L'\0') {
                    // Empty parts of a multi-text are skipped, but an empty plain text counts as
                    // one string, so ReadText returns it instead of the fallback.
                    if (i > start)
                        out.emplace_back(buf.data() + start, i - start);
                    else if (wantType == REG_SZ)
                        out.emplace_back();
                    if (wantType == REG_SZ)
                        break;
                    start = i + 1;
                }
            }
            // A multi-text without strings counts as missing, so ReadList gives the fallback.
            ok = !out.empty();
        }
    }
    RegCloseKey(key);
    return ok;
}

std::wstring ReadText(const WCHAR* name, const std::wstring& fallback) {
    std::vector<std::wstring> v;
    return ReadStrings(name, REG_SZ, v) ? v[0] : fallback;
}

void WriteText(const WCHAR* name, const std::wstring& value) {
    HKEY key = OpenSystemKey();
    // A failed write is silent: the new setting then holds in memory only.
    if (key == nullptr)
        return;
    // The size is in bytes and includes the terminator: "English" takes (7 + 1) * 2 = 16.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

DWORD ReadDword(const WCHAR* name, DWORD fallback) {
    HKEY key = OpenSystemKey();
    if (key == nullptr)
        return fallback;
    DWORD type = 0, value = 0, size = sizeof value;
    // size goes in as the room in value and comes back as the stored length, so a value of another
    // length is refused rather than returned half filled.
    bool ok = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                  ERROR_SUCCESS &&
              type == REG_DWORD && size == sizeof value;
    RegCloseKey(key);
    return ok ? value : fallback;
}

std::vector<std::wstring> ReadList(const WCHAR* name, const std::vector<std::wstring>& fallback) {
    std::vector<std::wstring> v;
    return ReadStrings(name, REG_MULTI_SZ, v) ? v : fallback;
}

// Copies text into a buffer of chars characters when it fits with its terminator.
HRESULT CopyBounded(const std::wstring& text, WCHAR* buffer, size_t chars) {
    if (buffer == nullptr)
        return E_POINTER;
    // The terminator needs a place too: with chars 4, "ABC" fits, while "ABCD" gives an empty text
    // and the error, not a cut one. chars must be at least 1.
    if (text.size() >= chars) {
        buffer[0] = L'\0';
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
}

int IndexOf(const std::vector<std::wstring>& list, const std::wstring& item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item)
            return static_cast<int>(i);
    return -1;
}

// The receiver's satellites at a fix, capped to what a receiver tracks.
int GpsSatellites() {
    // Capped before the cast, so a huge registry value becomes 32 and not a negative number.
    DWORD n = ReadDword(L"GpsSatellites", 8);
    return n > 32 ? 32 : static_cast<int>(n);
}
} // namespace

CHostProcessor::CHostProcessor() : m_gps(GpsSatellites(), ReadDword(L"GpsAcquireMs", 30000)) {
    m_naviPath = ReadText(L"NaviPath", L"\\Storagecard\\Navi\\Navi.exe");
    m_versions = ReadList(L"Versions", kDefaultVersions);
    m_zones = ReadList(L"TimeZones", kDefaultZones);
    m_zone = ReadText(L"TimeZone", L"(GMT+08:00) Beijing");
    // Needs m_zone, so it comes after the line that reads it. The zone need not be in m_zones, as
    // the offset is taken from its name.
    TellUnitZone();
    LoadLanguages();
}

void CHostProcessor::TellUnitZone() {
    if (!unit::SimUnit::Instance().SetZone(ZoneOffsetMinutes(m_zone)))
        OutputDebugStringW(
            (L"[host] the unit has no zone of " + m_zone + L"'s offset: its own zone stays\r\n").c_str());
}

void CHostProcessor::LoadLanguages() {
    m_languages = ReadList(L"Languages", kDefaultLanguages);
    m_flagKeys = ReadList(L"LanguageFlags", {});
    // GetLanguageList reads both lists with one index, so their lengths must agree. When they
    // differ, every key is made from the name: "English" gives "FlagEnglish".
    if (m_flagKeys.size() != m_languages.size()) {
        m_flagKeys.clear();
        for (const auto& name : m_languages)
            m_flagKeys.push_back(L"Flag" + name);
    }
    m_language = ReadText(L"Language", m_languages.empty() ? L"" : m_languages[0]);
    // A stored language that the list no longer holds gives way to the first one; the registry
    // value stays as it was.
    if (IndexOf(m_languages, m_language) < 0 && !m_languages.empty())
        m_language = m_languages[0];
    QMRSetCurrentLanguage(m_language.c_str());
}

STDMETHODIMP CHostProcessor::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // With several interface bases, IUnknown must still give one and the same pointer at each
    // query, here the IQMRProcessor one.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IQMRProcessor))
        *object = static_cast<IQMRProcessor*>(this);
    else if (IsEqualGUID(iid, IID_IQMRLanguageList))
        *object = static_cast<IQMRLanguageList*>(this);
    else if (IsEqualGUID(iid, IID_IQMRProcessorCmd))
        *object = static_cast<IQMRProcessorCmd*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CHostProcessor::AddRef() {
    return ++m_refs;
}

STDMETHODIMP_(ULONG) CHostProcessor::Release() {
    // Reaching zero deletes nothing, so the object's life does not hang on this count. A Release
    // at zero returns 0 instead of wrapping round.
    ULONG refs = m_refs.load();
    if (refs == 0)
        return 0;
    return --m_refs;
}

// path must have room for kPathChars characters; second comes back as an empty text.
STDMETHODIMP CHostProcessor::GetNaviPath(int* kind, WCHAR* path, WCHAR* second) {
    if (path == nullptr || second == nullptr)
        return E_POINTER;
    if (kind != nullptr)
        *kind = 0;
    second[0] = L'\0';
    return CopyBounded(m_naviPath, path, kPathChars);
}

STDMETHODIMP CHostProcessor::SetNaviPath(int, const WCHAR* path) {
    if (path == nullptr)
        return E_POINTER;
    // Reads no further than kPathChars characters. The longest path accepted is one shorter, so
    // GetNaviPath can hand it back with its terminator.
    size_t length = wcsnlen(path, kPathChars);
    if (length >= kPathChars)
        return E_INVALIDARG;
    m_naviPath.assign(path, length);
    WriteText(L"NaviPath", m_naviPath);
    return S_OK;
}

STDMETHODIMP CHostProcessor::GetCurLanguage(CStringArray&, WCHAR* name) {
    // The array is left untouched; name must have room for kLanguageNameChars characters.
    return CopyBounded(m_language, name, kLanguageNameChars);
}

STDMETHODIMP CHostProcessor::ChangeLanguage(const WCHAR* name) {
    if (name == nullptr)
        return E_POINTER;
    std::wstring wanted(name, wcsnlen(name, kLanguageNameChars));
    // Checked before anything changes, so an unknown name leaves the language, the registry and
    // the framework as they were.
    if (IndexOf(m_languages, wanted) < 0) {
        NKDbgPrintfW(L"[host] ChangeLanguage: no language %s\r\n", wanted.c_str());
        return E_INVALIDARG;
    }
    m_language = wanted;
    WriteText(L"Language", m_language);
    // The framework serves the new language's texts from now on.
    QMRSetCurrentLanguage(m_language.c_str());
    // Comes last, so the callback already finds the new language in the framework.
    if (m_onLanguageChanged)
        m_onLanguageChanged();
    return S_OK;
}

STDMETHODIMP_(int) CHostProcessor::QueryState(int what) {
    switch (what) {
    case kStateGpsFix:
        return m_gps.HasFix() ? 1 : 0;
    case kStateGpsBound: // may the GPS monitor window be bound?
        // The page may have destroyed its window since it was bound, so the handle alone proves
        // nothing.
        return (m_gpsWnd != nullptr && IsWindow(m_gpsWnd)) ? 1 : 0;
    case kStateGpsSatellites:
        return m_gps.Satellites();
    default:
        break;
    }
    // -1 keeps an unknown state apart from 0, which is a valid answer.
    NKDbgPrintfW(L"[host] QueryState %d: unknown state\r\n", what);
    return -1;
}

STDMETHODIMP CHostProcessor::ResetGps() {
    m_gps.Reset();
    return S_OK;
}

STDMETHODIMP CHostProcessor::BindGpsMonitorWnd(HWND page, COLORREF colorKey, const COLORREF* colors,
                                               RECT area) {
    if (colors == nullptr)
        return E_POINTER;
    if (page == nullptr || !IsWindow(page))
        return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    m_gpsWnd = page;
    m_gpsKey = colorKey;
    // colors must point to four values; they are copied, so the caller's array may go after the
    // call.
    for (int i = 0; i < 4; ++i)
        m_gpsColors[i] = colors[i];
    m_gpsArea = area;
    return S_OK;
}

STDMETHODIMP CHostProcessor::RefreshGpsMonitor() {
    if (m_gpsWnd == nullptr || !IsWindow(m_gpsWnd))
        return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    // This only marks the area; the drawing happens when the window handles its next paint
    // message. FALSE leaves the background unerased.
    InvalidateRect(m_gpsWnd, &m_gpsArea, FALSE);
    ++m_gpsRefreshes;
    return S_OK;
}

STDMETHODIMP_(int)
CHostProcessor::RetrieveTimeDateOptionParam(CStringArray& zoneNames, CString& currentZone) {
    // Names are added behind what the array holds, so positions match the zone numbers only if it
    // comes in empty.
    for (const auto& zone : m_zones)
        zoneNames.Add(CString(zone.c_str()));
    currentZone = m_zone.c_str();
    return 1;
}

// For "(GMT+05:30) New Delhi" the sign is at 4, the hours at 5 and 6, the colon at 7: 5 * 60 + 30
// = 330. In "(GMT-4:30)", exactly 10 characters long, position 6 is the colon, so there is one
// hour digit and the result is -270. A name of another form gives 0, the same as GMT.
int CHostProcessor::ZoneOffsetMinutes(const std::wstring& name) {
    // "(GMT+08:00) ..." / "(UTC-05:30) ..." / "(GMT-4:30) ..."; "(GMT) ..." is 0.
    if (name.size() < 10 || name[0] != L'(' ||
        (name.compare(1, 3, L"GMT") != 0 && name.compare(1, 3, L"UTC") != 0))
        return 0;
    WCHAR sign = name[4];
    if (sign != L'+' && sign != L'-')
        return 0;
    auto digit = [&](size_t i) {
        // -1 stands for no digit and for a position past the end, so the reads below need no
        // length test of their own.
        return i < name.size() && name[i] >= L'0' && name[i] <= L'9' ? static_cast<int>(name[i] - L'0') : -1;
    };
    const size_t colon = digit(6) >= 0 ? 7 : 6; // one or two hour digits
    // May be worked out from a -1; the check below returns before such a value is used.
    int hours = colon == 7 ? digit(5) * 10 + digit(6) : digit(5);
    int m1 = digit(colon + 1), m2 = digit(colon + 2);
    if (digit(5) < 0 || colon >= name.size() || name[colon] != L':' || m1 < 0 || m2 < 0)
        return 0;
    int minutes = hours * 60 + m1 * 10 + m2;
    return sign == L'-' ? -minutes : minutes;
}

STDMETHODIMP CHostProcessor::GetZoneLocalTime(SYSTEMTIME* time, int zone) {
    if (time == nullptr)
        return E_POINTER;
    if (zone < 0 || static_cast<size_t>(zone) >= m_zones.size())
        return E_INVALIDARG;
    // One clock for the unit and the shell: the unit's, which keeps what the date and time page set.
    SYSTEMTIME utc = unit::SimUnit::Instance().UtcTime();
    FILETIME ft = {};
    // Fails when the unit's clock holds no valid date.
    if (!SystemTimeToFileTime(&utc, &ft))
        return E_FAIL;
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    // File times count 100 ns steps, ten million a second: Berlin's 60 minutes become
    // 36,000,000,000. The sum is signed, so zones west of Greenwich move the time back.
    long long shift =
        static_cast<long long>(ZoneOffsetMinutes(m_zones[static_cast<size_t>(zone)])) * 60 * 10000000LL;
    t.QuadPart = static_cast<unsigned long long>(static_cast<long long>(t.QuadPart) + shift);
    ft.dwLowDateTime = t.LowPart;
    ft.dwHighDateTime = t.HighPart;
    return FileTimeToSystemTime(&ft, time) ? S_OK : E_FAIL;
}

STDMETHODIMP_(int) CHostProcessor::ChangeTimeZone(SYSTEMTIME* result, int zone, SYSTEMTIME shown) {
    // Here 1 means refused and 0 done, unlike the HRESULT methods. The time in shown is handed
    // back unconverted; GetZoneLocalTime is what applies an offset.
    if (result == nullptr || zone < 0 || static_cast<size_t>(zone) >= m_zones.size())
        return 1;
    m_zone = m_zones[static_cast<size_t>(zone)];
    // Stored by name and not by number, so a reordered zone list does not change the choice.
    WriteText(L"TimeZone", m_zone);
    // The unit follows at once, also for a zone the page finds no index for.
    TellUnitZone();
    *result = shown;
    return 0;
}

STDMETHODIMP CHostProcessor::GetSystemVersions(CStringArray& versions) {
    for (const auto& v : m_versions)
        versions.Add(CString(v.c_str()));
    return S_OK;
}

STDMETHODIMP CHostProcessor::GetLanguageList(CStringArray& names, WCHAR* current, CStringArray& flagKeys) {
    if (current == nullptr)
        return E_POINTER;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        // Names and flag keys are added in step, so equal positions belong together.
        names.Add(CString(m_languages[i].c_str()));
        flagKeys.Add(CString(m_flagKeys[i].c_str()));
    }
    // current needs room for kPathChars characters, not the kLanguageNameChars of GetCurLanguage.
    return CopyBounded(m_language, current, kPathChars);
}

STDMETHODIMP CHostProcessor::SendProcessorCmd(UINT command, WPARAM, LPARAM) {
    if (command == 1003) { // the language page opens: read the device's language list again
        // The current language is read again as well and passed to the framework, but
        // m_onLanguageChanged is not called.
        LoadLanguages();
        return S_OK;
    }
    NKDbgPrintfW(L"[host] SendProcessorCmd %u: unknown command\r\n", command);
    return E_NOTIMPL;
}

} // namespace qmr::host
