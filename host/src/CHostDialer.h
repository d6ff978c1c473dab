// CHostDialer: the dial-up dialer program's window "QmrDialer", standing in for the program: it counts
// WM_DIALER_UPDATE and reads section "CurRas" of "RasInfo.ini" again each time it is told.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace qmr::host {

class CHostDialer {
public:
    CHostDialer() = default;
    ~CHostDialer();
    CHostDialer(const CHostDialer&) = delete;
    CHostDialer& operator=(const CHostDialer&) = delete;

    // Makes the top-level window named "QmrDialer" that the pages find; false when it cannot be made.
    bool Open();
    void Close();

    int Updates() const { return m_updates; }
    // The file read at the last update ("" before one or when neither flash folder exists) and its keys.
    const std::wstring& File() const { return m_file; }
    const std::vector<std::pair<std::wstring, std::wstring>>& CurRas() const { return m_curRas; }
    // {"window": true, "updates": N, "file": "...", "curRas": {key: value, ...}}; a password shows as "***".
    std::string Json() const;

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnUpdate();

    HWND m_wnd = nullptr;
    int m_updates = 0;
    std::wstring m_file;
    std::vector<std::pair<std::wstring, std::wstring>> m_curRas;
};

// The keys and values of section in a section file's text ("[S]", "K=V" lines, "[-S-]"), in file order.
std::vector<std::pair<std::wstring, std::wstring>> SectionOf(const std::wstring& text,
                                                             const std::wstring& section);

} // namespace qmr::host
