// qmrhost: the host shell stand-in; loads the device's page plug-ins and runs a script against them, or
// shows the screen in a window.
#include "qmr/host/CommandLine.h"
#include "qmr/host/DeviceCopy.h"
#include "qmr/host/DeviceLock.h"
#include "qmr/host/Host.h"
#include "qmr/host/ScriptRunner.h"
#include "qmr/host/StopSignal.h"
#include "qmr/host/WindowKeys.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/device.h>
#include <qmr/text.h>
#include <qmr/render/Renderer.h>
#include <qmr/render/ScreenWindow.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qmr::host::HostOptions;
using qmr::host::StopSignal;

// Exit statuses besides 0 (done) and 1 (other failures: usage, the host, the dump); 128+N after signal N.
constexpr int kUsage = 1;
constexpr int kBadScript = 2;
constexpr int kNoWindow = 3;
constexpr int kBadDevice = 4;
constexpr int kBadPage = 5;

// The libraries the plug-in scan looked at, kept loaded until the pages are.
struct ScannedLibraries {
    std::vector<HMODULE> modules;
    ~ScannedLibraries() { Free(); }
    void Free() {
        for (HMODULE module : modules)
            FreeLibrary(module);
        modules.clear();
    }
};

int Fail(int status, const std::string& line) {
    std::fprintf(stderr, "qmrhost: %s\n", line.c_str());
    return status;
}

// The device folder must hold a readable fs/; false with the reason.
bool CheckDevice(const std::string& root, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "no device folder " + root + (fs::exists(root, ec) ? " (it is not a folder)" : "") +
                "; give --device DIR, a folder holding fs/ such as build/dev/device";
        return false;
    }
    fs::path unitRoot = fs::path(root) / "fs";
    if (!fs::is_directory(unitRoot, ec)) {
        error = root + " is not a device folder: it holds no fs/ folder";
        return false;
    }
    fs::directory_iterator probe(unitRoot, ec);
    if (ec) {
        error = "cannot read the device folder " + unitRoot.string() + ": " + ec.message();
        return false;
    }
    fs::path registry = fs::path(root) / "registry.reg";
    if (fs::exists(registry, ec) && !std::ifstream(registry)) {
        error = "cannot read the device's registry " + registry.string();
        return false;
    }
    return true;
}

// The device when none is given: QMR_DEVICE, else the one the build assembled beside the program
// (build/<preset>/host/qmrhost and build/<preset>/device). Empty when there is neither.
std::string DefaultDevice(std::string& whence) {
    const char* env = std::getenv("QMR_DEVICE");
    if (env != nullptr && *env != '\0') {
        whence = "from QMR_DEVICE";
        return env;
    }
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "";
    fs::path device = program.parent_path().parent_path() / "device";
    if (!fs::is_directory(device / "fs", ec))
        return "";
    whence = "the build's own; --device DIR for another";
    fs::path relative = fs::relative(device, fs::current_path(ec), ec);
    return !ec && !relative.empty() && relative.native().rfind("..", 0) != 0 ? relative.string()
                                                                             : device.string();
}

// Where the debug log goes; false with one line when the file can't be written. `where` says it in words.
bool ChooseLog(const HostOptions& options, const std::string& device, std::string& where,
               std::string& error) {
    std::string file = options.log;
    if (file == "-") {
        qmr::debuglog::EchoToStderr();
        where = "on the error output";
        return true;
    }
    if (file.empty()) {
        const char* env = std::getenv("QMR_LOG");
        if (env != nullptr && *env != '\0') {
            // The platform took it at start.
            where =
                std::strcmp(env, "off") == 0 ? "off (QMR_LOG)" : std::string("as QMR_LOG says (") + env + ")";
            return true;
        }
        if (options.readOnly) {
            qmr::debuglog::EchoOff();
            where = "not kept (a read-only run; --log FILE or -v)";
            return true;
        }
        file = (fs::path(device) / "qmrhost.log").string();
        std::ofstream(file, std::ios::trunc); // each run's log on its own
    }
    if (!qmr::debuglog::EchoToFile(file)) {
        error = "cannot write the debug log " + file + ": " + std::strerror(errno);
        return false;
    }
    where = "in " + file;
    return true;
}

// The sub-page numbers the settings page is asked for, and whether each shows a page.
constexpr UINT kLastSubPageNumber = 32;
bool ListSubPages(qmr::host::Host& host) {
    std::string error;
    for (UINT n = 1; n <= kLastSubPageNumber && StopSignal::Caught() == 0; ++n) {
        if (!host.Switch(n, error)) {
            std::fprintf(stderr, "qmrhost: %s\n", error.c_str());
            return false;
        }
        host.Turn();
        std::printf("sub-page %u: %s\n", n, host.SubPageShown() ? "shown" : "nothing shown");
    }
    return true;
}

bool HaveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

const char* const kNoDisplayHint =
    "give --script FILE to run headless, or run under a display (xvfb-run ...)";

// The screen in a window on the real clock until it is closed; the mouse is the finger, WindowKeys the keys.
int RunWindow(qmr::host::Host& host, const HostOptions& options) {
    // With only one kind of display named, SDL tries no other (which would print its own complaints).
    const bool x11 = std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0';
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr && *std::getenv("WAYLAND_DISPLAY") != '\0';
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && x11 != wayland)
        setenv("SDL_VIDEODRIVER", x11 ? "x11" : "wayland", 1);
    qmr::render::ScreenWindow window;
    std::string error;
    if (!window.Open("qmrhost", qmr::render::kScreenWidth, qmr::render::kScreenHeight, error))
        return Fail(kNoWindow, error + ": " + kNoDisplayHint);
    // The settings screen opens on the first sub-page, in menu order, that this build has.
    if (host.Find(17) != nullptr && host.Switches().empty()) {
        for (UINT subPage : {1u, 15u, 4u, 3u, 6u, 7u, 8u, 9u, 18u, 20u, 14u, 10u, 5u, 12u, 17u}) {
            if (!host.Switch(subPage, error))
                std::fprintf(stderr, "qmrhost: %s\n", error.c_str());
            host.Turn();
            if (host.SubPageShown())
                break;
        }
    }
    qmr::render::Renderer screen;
    qmr::host::WindowKeys keys(host, screen, options.shots, std::cout, std::cerr);
    std::printf("qmrhost: the screen window is open (F1 lists its keys, Esc quits)\n");
    std::fflush(stdout);
    std::string title = keys.Title();
    window.SetTitle(title);
    std::vector<qmr::render::ScreenWindow::Touch> touches;
    std::vector<std::string> pressed;
    bool open = true;
    while (open && StopSignal::Caught() == 0 && window.Poll(touches, &pressed)) {
        for (const std::string& key : pressed)
            open = open && keys.Press(key);
        pressed.clear();
        if (keys.Title() != title) {
            title = keys.Title();
            window.SetTitle(title);
        }
        for (const auto& t : touches) {
            if (t.kind == qmr::render::ScreenWindow::Touch::Down)
                host.TouchDown(t.pt);
            else if (t.kind == qmr::render::ScreenWindow::Touch::Move)
                host.TouchMove(t.pt);
            else
                host.TouchUp(t.pt);
        }
        touches.clear();
        host.Turn();
        screen.Update(host.DisplayLists());
        window.Present(screen);
        window.Wait(16);
    }
    return 0;
}

// The script's run; its status, or 0 when a signal stopped it (`stoppedAfter` then says where).
int RunScript(qmr::host::Host& host, const std::string& script, int& stoppedAfter) {
    qmr::host::ScriptRunner runner(host);
    runner.StopWhen([] { return StopSignal::Caught() != 0; });
    std::string error;
    bool ran;
    if (script == "-") {
        ran = runner.Run(std::cin, error);
    } else {
        std::ifstream in(script);
        if (!in)
            return Fail(kBadScript, "cannot read script " + script);
        ran = runner.Run(in, error);
    }
    if (runner.WarningsLeftOut() > 0)
        std::fprintf(stderr, "qmrhost: %s: warning: %zu earlier warnings left out\n", script.c_str(),
                     runner.WarningsLeftOut());
    for (const std::string& warning : runner.Warnings())
        std::fprintf(stderr, "qmrhost: %s: warning: %s\n", script.c_str(), warning.c_str());
    if (!ran)
        return Fail(kBadScript, script + ": " + error);
    stoppedAfter = runner.Stopped() ? runner.StoppedAfter() : -1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qmr::host::CommandLine commandLine;
    std::string error;
    if (!commandLine.Parse(argc, argv, error))
        return Fail(kUsage, error + " (qmrhost --help lists the options)");
    const HostOptions& options = commandLine.Options();
    if (options.help) {
        std::fputs(qmr::host::CommandLine::Help().c_str(), stdout);
        return 0;
    }
    const bool headless = !options.script.empty() || options.listSubPages;
    if (!headless && !HaveDisplay())
        return Fail(kNoWindow,
                    std::string("no display for the screen window (DISPLAY and WAYLAND_DISPLAY are "
                                "not set): ") +
                        kNoDisplayHint);
    // From here a stop signal ends the run after the step it is in.
    StopSignal::Install();
    // Until the log's place is chosen, debug lines are only kept.
    if (std::getenv("QMR_LOG") == nullptr)
        qmr::debuglog::EchoOff();

    std::string device = options.device, whence;
    if (device.empty()) {
        device = DefaultDevice(whence);
        if (device.empty())
            return Fail(kBadDevice,
                        "no --device DIR given, and no device beside the program (build/<preset>/device)");
    }
    if (!CheckDevice(device, error))
        return Fail(kBadDevice, error);
    qmr::host::DeviceCopy copy;
    qmr::host::DeviceLock lock;
    if (options.readOnly) {
        if (!copy.Make(device, error))
            return Fail(1, error);
        qmr::SetDeviceRoot(copy.Folder());
    } else {
        if (!lock.Take(device, error))
            return Fail(kBadDevice, error);
        qmr::SetDeviceRoot(device);
    }
    std::vector<std::wstring> pages;
    for (const std::string& page : options.pages)
        pages.push_back(qmr::WideFromUtf8(page));
    ScannedLibraries scanned; // freed once the pages are loaded: they and their servers load only once
    if (pages.empty())
        pages = qmr::host::DevicePlugins(&scanned.modules);
    if (pages.empty())
        return Fail(kBadDevice, device + " holds no page plug-ins in fs/Windows (the build puts them into " +
                                    "build/<preset>/device; --page FILE names one)");
    std::string logWhere;
    if (!ChooseLog(options, qmr::DeviceRoot(), logWhere, error))
        return Fail(1, error);
    std::printf("qmrhost: device %s%s%s, debug log %s\n", device.c_str(), whence.empty() ? "" : " (",
                whence.empty() ? "" : (whence + ")").c_str(), logWhere.c_str());
    std::fflush(stdout);

    if (headless)
        qmr::clock::UseVirtual(); // headless: time moves only with "wait"
    qmr::host::Host host;
    host.SetDialerWindow(options.dialer);
    if (!host.Start(error))
        return Fail(1, error);
    for (const std::wstring& file : pages)
        if (!host.LoadPage(file, error))
            return Fail(kBadPage, error);
    scanned.Free();
    host.Turn();

    int status = 0;
    int stoppedAfter = -1;
    if (options.listSubPages)
        status = ListSubPages(host) ? 0 : 1;
    else if (!options.script.empty())
        status = RunScript(host, options.script, stoppedAfter);
    else
        status = RunWindow(host, options);
    const int signal = StopSignal::Caught();
    if (signal == 0 && !options.dump.empty()) {
        std::ofstream out(options.dump, std::ios::binary | std::ios::trunc);
        out << host.Dump();
        if (!out) {
            std::fprintf(stderr, "qmrhost: cannot write dump %s\n", options.dump.c_str());
            status = status ? status : 1;
        }
    }
    if (signal == 0 && !options.script.empty())
        std::fputs(host.Summary().c_str(), stdout);
    // Pages close and store what they keep, the card goes back, the registry and unit.ini are on disk.
    host.Stop();
    if (signal != 0) {
        std::string where;
        if (!options.script.empty())
            where = stoppedAfter > 0 ? " after line " + std::to_string(stoppedAfter) + " of " +
                                           options.script + " (the lines after it did not run)"
                                     : " before the first line of " + options.script;
        std::fprintf(stderr, "qmrhost: stopped by %s%s; the device is saved\n",
                     StopSignal::Name(signal).c_str(), where.c_str());
        return 128 + signal;
    }
    return status;
}
