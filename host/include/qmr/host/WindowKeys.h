// WindowKeys: what the screen window's keys do: list the keys, open a sub-page by number, show and hide tips
// by kind, take a screenshot, quit. What a key did is told in one line on the output.
#pragma once

#include "Host.h"

#include <QMRTipMsg.h>

#include <ostream>
#include <string>

namespace qmr::render {
class Renderer;
}

namespace qmr::host {

class WindowKeys {
public:
    // Screenshots are drawn with screen and written into shotFolder as qmrhost-shot-N.png. What a key did
    // goes to out, what it could not do to err.
    WindowKeys(Host& host, qmr::render::Renderer& screen, std::string shotFolder, std::ostream& out,
               std::ostream& err);

    // One key by its name as the window gives it ("F1", "Escape", "Q", "1", "Keypad 1", "Return"); false
    // when the key asks to quit.
    bool Press(const std::string& key);
    // The window's title: the number being typed, or how to get the keys.
    std::string Title() const;
    // The keys, one line each.
    static std::string Help();

private:
    enum class Typing { None, SubPage, Tip };
    void Enter();
    void OpenSubPage(unsigned number);
    void ToggleTip(int kind);
    void HideTips();
    void Screenshot();

    Host& m_host;
    qmr::render::Renderer& m_screen;
    std::string m_shotFolder;
    std::ostream& m_out;
    std::ostream& m_err;
    Typing m_typing = Typing::None;
    std::string m_digits;
    stTipCommand m_tips = {};
    int m_shots = 0;
};

} // namespace qmr::host
