// CommandLine: qmrhost's options and help.
#include "qmr/host/CommandLine.h"

#include "qmr/host/WindowKeys.h"

#include <algorithm>

namespace qmr::host {

namespace {

struct Option {
    const char* name;
    const char* alias; // null: none
    const char* value; // null: a flag
    const char* help;
};

const Option kOptions[] = {
    {"--device", nullptr, "DIR",
     "the device folder (default: QMR_DEVICE, else the build's build/<preset>/device)"},
    {"--script", nullptr, "FILE|-", "run the script headless on the virtual clock (- reads standard input)"},
    {"--dump", nullptr, "FILE", "write the dump (JSON) when the script ends"},
    {"--log", nullptr, "FILE|-", "the debug log into FILE, - on the error output (default: DIR/qmrhost.log)"},
    {"--verbose", "-v", nullptr, "the debug log on the error output (the same as --log -)"},
    {"--page", nullptr, "FILE",
     "load this page plug-in (a unit path; repeatable), not every one in \\Windows"},
    {"--list-subpages", nullptr, nullptr, "print which sub-page numbers 1-32 the settings page shows"},
    {"--no-dialer", nullptr, nullptr, "make no dialer window (\"QmrDialer\") for the pages to find"},
    {"--read-only", nullptr, nullptr,
     "run on a throw-away copy: nothing is written into DIR, and a host may have it"},
    {"--shots", nullptr, "DIR", "where the window's screenshot key writes (default: the current folder)"},
    {"--help", "-h", nullptr, "this help"},
};

} // namespace

const char* CommandLine::UsageLine() {
    return "usage: qmrhost [--device DIR] [--script FILE|-] [--dump FILE] [--log FILE|-] [-v] [--page "
           "FILE]... "
           "[--list-subpages] [--no-dialer] [--read-only] [--shots DIR] (--help tells more)";
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    m_options = HostOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (arg == o.name || (o.alias != nullptr && arg == o.alias))
                option = &o;
        if (option == nullptr) {
            error = arg.size() > 1 && arg[0] == '-'
                        ? "unknown option '" + arg + "'"
                        : "unexpected argument '" + arg + "' (options start with --)";
            return false;
        }
        const std::string name = option->name;
        std::string value;
        if (option->value != nullptr) {
            if (i + 1 >= argc) {
                error = "option " + name + " needs a value (" + option->value + ")";
                return false;
            }
            value = argv[++i];
            if (value.empty()) {
                error = "option " + name + " needs a value (" + option->value + "), not an empty word";
                return false;
            }
        }
        if (name == "--device")
            m_options.device = value;
        else if (name == "--script")
            m_options.script = value;
        else if (name == "--dump")
            m_options.dump = value;
        else if (name == "--log")
            m_options.log = value;
        else if (name == "--verbose")
            m_options.log = "-";
        else if (name == "--page")
            m_options.pages.push_back(value);
        else if (name == "--list-subpages")
            m_options.listSubPages = true;
        else if (name == "--no-dialer")
            m_options.dialer = false;
        else if (name == "--read-only")
            m_options.readOnly = true;
        else if (name == "--shots")
            m_options.shots = value;
        else if (name == "--help")
            m_options.help = true;
    }
    return true;
}

std::string CommandLine::Help() {
    std::string out =
        "qmrhost: the unit's shell on Linux. Loads the device's page plug-ins (\\Windows\\*.dll) and\n"
        "shows the 800x480 screen in a window (the mouse is the finger), or runs a script headless.\n\n"
        "usage: qmrhost [OPTION]...\n\n";
    for (const Option& o : kOptions) {
        std::string left =
            o.alias != nullptr ? std::string(o.alias) + ", " + o.name : std::string("    ") + o.name;
        if (o.value != nullptr)
            left += std::string(" ") + o.value;
        left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
        out += "  " + left + o.help + "\n";
    }
    out += "\nThe window's keys:\n" + WindowKeys::Help();
    out +=
        "\nScript commands, the dump, the exit statuses and the sub-page and tip numbers: host/README.md.\n"
        "Exit status: 0 done, 1 usage or other failures, 2 a bad script line, 3 no screen window, 4 a "
        "device\n"
        "that is missing, unreadable, in use or without page plug-ins, 5 a page plug-in that does not load,\n"
        "128+N stopped by signal N (the script's line is told).\n";
    return out;
}

} // namespace qmr::host
