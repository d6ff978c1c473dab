// ScriptRunner: runs qmrhost script lines (one command each, '#' comments) against a started host.
#pragma once

#include "Host.h"

#include <qmr/render/Renderer.h>

#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace qmr::host {

class ScriptRunner {
public:
    explicit ScriptRunner(Host& host) : m_host(host) {}

    // Runs every line; stops at the first bad one with "line N: reason" in error.
    bool Run(std::istream& in, std::string& error);
    // One line (without its number); false with the reason.
    bool RunLine(const std::string& line, std::string& error);
    // What ran but may not be what was meant ("line N: ..."), in order: a switch that shows no sub-page.
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    using Words = std::vector<std::string>;
    // A script verb: its argument count, the usage shown when the count is wrong, and what it runs.
    struct Verb {
        const char* name;
        size_t minArgs;
        size_t maxArgs;
        const char* usage; // null: "VERB takes N argument(s)"
        bool (ScriptRunner::*run)(const Words& w, std::string& error);
    };
    static const Verb kVerbs[];

    bool Switch(const Words& w, std::string& error);
    bool Tap(const Words& w, std::string& error);
    bool Touch(const Words& w, std::string& error);
    bool Report(const Words& w, std::string& error);
    bool AnswerGet(const Words& w, std::string& error);
    bool Tip(const Words& w, std::string& error);
    bool IconBar(const Words& w, std::string& error);
    bool Wifi(const Words& w, std::string& error);
    bool Gps(const Words& w, std::string& error);
    bool Call(const Words& w, std::string& error);
    bool Clock(const Words& w, std::string& error);
    bool Wait(const Words& w, std::string& error);
    bool Settle(const Words& w, std::string& error);
    bool Card(const Words& w, std::string& error);
    bool DumpItem(const Words& w, std::string& error);
    bool Dump(const Words& w, std::string& error);
    bool Shot(const Words& w, std::string& error);
    Host& m_host;
    int m_line = 0; // the line Run is at, for warnings
    std::vector<std::string> m_warnings;
    std::unique_ptr<qmr::render::Renderer> m_screen; // made by the first shot
};

} // namespace qmr::host
