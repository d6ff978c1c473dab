// WindowKeys: the screen window's keys.
#include "qmr/host/WindowKeys.h"

#include "qmr/host/TipKinds.h"

#include <qmr/render/Renderer.h>

#include <cctype>
#include <filesystem>

namespace qmr::host {

namespace {
constexpr size_t kMaxDigits = 3;

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

WindowKeys::WindowKeys(Host& host, qmr::render::Renderer& screen, std::string shotFolder, std::ostream& out,
                       std::ostream& err)
    : m_host(host), m_screen(screen), m_shotFolder(std::move(shotFolder)), m_out(out), m_err(err) {}

std::string WindowKeys::Help() {
    return "  F1, H           list these keys in the terminal\n"
           "  0-9 ... Enter   open the settings sub-page of that number (13 the wallpaper page; Backspace\n"
           "                  takes a digit back)\n"
           "  T 0-9 ... Enter show the tip of that kind, or hide it when it is shown (three at most)\n"
           "  T Enter         hide every tip\n"
           "  F12, S          screenshot: qmrhost-shot-N.png in the --shots folder\n"
           "  Esc, Q          quit (closing the window does too)\n";
}

std::string WindowKeys::Title() const {
    if (m_typing == Typing::SubPage)
        return "qmrhost: sub-page " + m_digits + "_ (Enter opens it)";
    if (m_typing == Typing::Tip)
        return "qmrhost: tip kind " + m_digits + "_ (Enter shows or hides it)";
    return "qmrhost (F1: keys)";
}

bool WindowKeys::Press(const std::string& name) {
    std::string key = Upper(name);
    if (key.rfind("KEYPAD ", 0) == 0)
        key = key.substr(7);
    if (key == "ESCAPE" || key == "Q")
        return false;
    if (key == "F1" || key == "H") {
        m_out << "qmrhost: the window's keys:\n" << Help() << std::flush;
    } else if (key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0]))) {
        if (m_typing == Typing::None)
            m_typing = Typing::SubPage;
        if (m_digits.size() < kMaxDigits)
            m_digits += key;
    } else if (key == "T") {
        m_typing = Typing::Tip;
        m_digits.clear();
    } else if (key == "BACKSPACE") {
        if (!m_digits.empty())
            m_digits.pop_back();
        else
            m_typing = Typing::None;
    } else if (key == "RETURN" || key == "ENTER") {
        Enter();
    } else if (key == "F12" || key == "S") {
        Screenshot();
    }
    return true;
}

void WindowKeys::Enter() {
    const Typing typing = m_typing;
    const std::string digits = m_digits;
    m_typing = Typing::None;
    m_digits.clear();
    if (typing == Typing::SubPage && !digits.empty())
        OpenSubPage(static_cast<unsigned>(std::stoul(digits)));
    else if (typing == Typing::Tip && digits.empty())
        HideTips();
    else if (typing == Typing::Tip)
        ToggleTip(std::stoi(digits));
}

void WindowKeys::OpenSubPage(unsigned number) {
    std::string error;
    if (!m_host.Switch(number, error)) {
        m_err << "qmrhost: " << error << "\n" << std::flush;
        return;
    }
    m_host.Turn();
    m_out << "qmrhost: sub-page " << number
          << (m_host.SubPageShown() ? "" : ": nothing shown (a number no page has)") << "\n"
          << std::flush;
}

void WindowKeys::ToggleTip(int kind) {
    if (!TipKinds::Known(kind)) {
        m_err << "qmrhost: tip kind " << kind << " is not one the tip strip has (" << TipKinds::List()
              << ")\n"
              << std::flush;
        return;
    }
    int slot = -1;
    for (int i = 0; i < 3 && slot < 0; ++i)
        if (m_tips.show[i] != 0 && m_tips.kind[i] == kind)
            slot = i;
    const bool hide = slot >= 0;
    for (int i = 0; i < 3 && slot < 0; ++i)
        if (m_tips.show[i] == 0)
            slot = i;
    if (slot < 0) {
        m_err << "qmrhost: three tips are shown already (T Enter hides them)\n" << std::flush;
        return;
    }
    stTipCommand next = m_tips;
    next.show[slot] = hide ? 0 : 1;
    next.kind[slot] = hide ? 0 : kind;
    std::string error;
    if (!m_host.TipCommand(next, error)) {
        m_err << "qmrhost: " << error << "\n" << std::flush;
        return;
    }
    m_tips = next;
    m_host.Turn();
    m_out << "qmrhost: tip " << kind << (hide ? " hidden" : " shown in slot " + std::to_string(slot)) << "\n"
          << std::flush;
}

void WindowKeys::HideTips() {
    std::string error;
    if (!m_host.TipCommand(stTipCommand{}, error)) {
        m_err << "qmrhost: " << error << "\n" << std::flush;
        return;
    }
    m_tips = {};
    m_host.Turn();
    m_out << "qmrhost: every tip hidden\n" << std::flush;
}

void WindowKeys::Screenshot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path;
    do
        path = fs::path(m_shotFolder) / ("qmrhost-shot-" + std::to_string(++m_shots) + ".png");
    while (fs::exists(path, ec));
    m_screen.Update(m_host.DisplayLists());
    std::string error;
    if (m_screen.WritePng(path.string(), error))
        m_out << "qmrhost: screenshot " << path.string() << "\n" << std::flush;
    else
        m_err << "qmrhost: " << error << "\n" << std::flush;
}

} // namespace qmr::host
