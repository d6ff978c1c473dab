// CHostDialer: the dialer's window, its notice count and the connection it last read.
#include "CHostDialer.h"

#include "HostJson.h"

#include <QMRDialer.h>
#include <qmr/debuglog.h>
#include <qmr/frame/UnitFiles.h>

namespace qmr::host {

namespace {

// Creates a one-pixel popup that is not shown, and answers its update message by reading the
// connection section again. Open ties the window to the object through the window's user data;
// Proc takes the object from there and calls OnUpdate, which replaces m_file and m_curRas. Json
// only reports that last reading and does not touch the file.
constexpr const WCHAR* kDialerClass = L"QmrDialerWindow";
constexpr const WCHAR* kSection = L"CurRas";

bool FolderExists(const WCHAR* path) {
    DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would take a missing
    // path for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The connection file where the unit keeps it: the first flash folder that exists.
std::wstring RasInfoFile() {
    // Only the folder is tested. When the file itself is missing the path is still returned, and
    // OnUpdate ends up with no keys.
    if (FolderExists(L"\\QMRFlash"))
        return L"\\QMRFlash\\RasInfo.ini";
    if (FolderExists(L"\\NANDFlash"))
        return L"\\NANDFlash\\RasInfo.ini";
    return L"";
}

// Passwords are kept out of the debug log and the dump.
std::wstring Shown(const std::wstring& key, const std::wstring& value) {
    // An empty value is shown as it is, so an unset password can be told from a set one.
    return key == L"PASSWORD" && !value.empty() ? L"***" : value;
}

} // namespace

// The section name must match exactly. For section S, the lines "[S]", "A=1", "B", "[-S-]" give
// one pair, A and 1, as B has no equals sign.
std::vector<std::pair<std::wstring, std::wstring>> SectionOf(const std::wstring& text,
                                                             const std::wstring& section) {
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    bool inside = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            break; // a line without its line end is not read, as the pages' readers do
        const std::wstring line = text.substr(start, end - start);
        start = end + 2;
        if (!inside) {
            inside = line == L"[" + section + L"]";
            continue;
        }
        // Any line starting with a bracket ends the section, so a missing end mark does not let
        // the next section's keys in.
        if (line == L"[-" + section + L"-]" || (!line.empty() && line[0] == L'['))
            break;
        size_t equals = line.find(L'=');
        // The first equals sign splits the line: "K=a=b" gives K and "a=b".
        if (equals != std::wstring::npos)
            keys.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return keys;
}

CHostDialer::~CHostDialer() {
    Close();
}

bool CHostDialer::Open() {
    if (m_wnd != nullptr)
        return true;
    // A class name can be registered once per process, so the flag is shared by all objects.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = &CHostDialer::Proc;
        cls.lpszClassName = kDialerClass;
        if (RegisterClassW(&cls) == 0)
            return false;
        registered = true;
    }
    m_wnd = CreateWindowExW(0, kDialerClass, QMR_DIALER_WINDOW, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr);
    if (m_wnd == nullptr)
        return false;
    // Messages sent during creation still find null here, and Proc leaves them to the default
    // handling.
    SetWindowLongPtrW(m_wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void CHostDialer::Close() {
    if (m_wnd == nullptr)
        return;
    // Cleared first, so messages sent during the destruction no longer reach this object.
    SetWindowLongPtrW(m_wnd, GWLP_USERDATA, 0);
    DestroyWindow(m_wnd);
    m_wnd = nullptr;
}

LRESULT CALLBACK CHostDialer::Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CHostDialer*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self != nullptr && msg == WM_DIALER_UPDATE) {
        self->OnUpdate();
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

void CHostDialer::OnUpdate() {
    ++m_updates;
    m_file = RasInfoFile();
    // Emptied before the read, so a failed read does not leave the earlier connection's keys.
    m_curRas.clear();
    std::string bytes;
    DWORD error = 0;
    if (!m_file.empty() && qmr::frame::ReadUnitFile(m_file, bytes, error, 64 * 1024))
        m_curRas = SectionOf(qmr::frame::WideFromUtf16Le(bytes), kSection);
    std::wstring line = L"[host] dialer: WM_DIALER_UPDATE " + std::to_wstring(m_updates) + L", " +
                        std::to_wstring(m_curRas.size()) + L" keys in " + kSection + L" of " +
                        (m_file.empty() ? L"(no flash folder)" : m_file);
    for (const auto& [key, value] : m_curRas)
        line += L" " + key + L"=" + Shown(key, value);
    qmr::debuglog::Write(line + L"\r\n");
}

std::string CHostDialer::Json() const {
    std::string out = "{\"window\":" + std::string(m_wnd != nullptr ? "true" : "false") +
                      ",\"updates\":" + std::to_string(m_updates) + ",\"file\":" + JsonText(m_file) +
                      ",\"curRas\":{";
    for (size_t i = 0; i < m_curRas.size(); ++i)
        out += (i ? "," : "") + JsonText(m_curRas[i].first) + ":" +
               JsonText(Shown(m_curRas[i].first, m_curRas[i].second));
    return out + "}}";
}

} // namespace qmr::host
