// ScriptRunner: runs qmrhost script lines (one command each, '#' comments) against a started host.
#pragma once

#include "Host.h"

#include <qmr/render/Renderer.h>

#include <istream>
#include <memory>
#include <string>

namespace qmr::host {

class ScriptRunner {
public:
    explicit ScriptRunner(Host& host) : m_host(host) {}

    // Runs every line; stops at the first bad one with "line N: reason" in error.
    bool Run(std::istream& in, std::string& error);
    // One line (without its number); false with the reason.
    bool RunLine(const std::string& line, std::string& error);

private:
    bool Tap(const std::string& verb, UINT id, std::string& error);
    Host& m_host;
    std::unique_ptr<qmr::render::Renderer> m_screen; // made by the first shot
};

} // namespace qmr::host
