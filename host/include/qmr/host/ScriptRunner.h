// ScriptRunner: runs qmrhost script lines (one command each, '#' comments) against a started host.
#pragma once

#include "Host.h"

#include <qmr/render/Renderer.h>

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace qmr::host {

class ScriptRunner {
public:
    explicit ScriptRunner(Host& host) : m_host(host) {}

    // Runs every line; stops at the first bad one with "line N: reason" in error. Stops early, true, when the
    // stop check says so (Stopped()).
    bool Run(std::istream& in, std::string& error);
    // Asked before each line and during wait and settle (which it cuts short): true stops the script.
    void StopWhen(std::function<bool()> stop) { m_stop = std::move(stop); }
    // Whether Run stopped for the stop check, and the last line it ran then (0: none).
    bool Stopped() const { return m_stopped; }
    int StoppedAfter() const { return m_stoppedAfter; }
    // One line (without its number); false with the reason.
    bool RunLine(const std::string& line, std::string& error);
    // What ran but may not be what was meant ("line N: ..."), in order: a switch that shows no sub-page, a
    // tip of a kind the tip strip does not have. The latest kMaxWarnings, so a long run stays the same size;
    // WarningsLeftOut counts the earlier ones.
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    size_t WarningsLeftOut() const { return m_warningsLeftOut; }
    static constexpr size_t kMaxWarnings = 1000;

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
    bool StopAsked();
    void Warn(const std::string& what);
    Host& m_host;
    int m_line = 0; // the line Run is at, for warnings
    std::function<bool()> m_stop;
    bool m_stopped = false;
    int m_stoppedAfter = 0;
    std::vector<std::string> m_warnings;
    size_t m_warningsLeftOut = 0;
    std::unique_ptr<qmr::render::Renderer> m_screen; // made by the first shot
};

} // namespace qmr::host
