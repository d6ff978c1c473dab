// CommandLine: qmrhost's options, read from argv, and the help that lists them.
#pragma once

#include <string>
#include <vector>

namespace qmr::host {

struct HostOptions {
    std::string device;             // empty: none given
    std::string script;             // a host path, "-" for standard input; empty: the screen window
    std::string dump;               // written at the end of a script
    std::string log;                // the debug log: a host path, "-" for the error output; empty: not given
    std::string shots = ".";        // where the window's screenshot key writes
    std::vector<std::string> pages; // unit paths of page plug-ins; empty: every one in \Windows
    bool listSubPages = false;
    bool dialer = true;
    bool readOnly = false; // a copy of the device, thrown away at the end; no lock on the device
    bool help = false;
};

class CommandLine {
public:
    // Reads argv[1..]; false with one line naming the offending word (an unknown option, an option without
    // its value, a stray argument).
    bool Parse(int argc, const char* const* argv, std::string& error);
    const HostOptions& Options() const { return m_options; }
    // The full help: every option, one line each, the window's keys and where the script commands are told.
    static std::string Help();
    // The one-line usage that follows a command-line error.
    static const char* UsageLine();

private:
    HostOptions m_options;
};

} // namespace qmr::host
