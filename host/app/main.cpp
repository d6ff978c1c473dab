// qmrhost: the host shell stand-in; loads the device's page plug-ins and runs a script against them.
#include "qmr/host/Host.h"
#include "qmr/host/ScriptRunner.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/device.h>
#include <qmr/text.h>
#include <qmr/render/Renderer.h>
#include <qmr/render/ScreenWindow.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Exit statuses besides 0 (done) and 1 (other failures: usage, the host, the dump).
constexpr int kBadScript = 2;
constexpr int kNoWindow = 3;
constexpr int kBadDevice = 4;
constexpr int kBadPage = 5;

void Usage() {
    std::fprintf(stderr, "usage: qmrhost [--device DIR] [--script FILE|-] [--dump FILE] [--log FILE] "
                         "[--page FILE]... [--list-subpages] [--no-dialer]\n");
}

// The device folder must hold a readable fs/; false with the reason.
bool CheckDevice(const std::string& root, std::string& error) {
    namespace fs = std::filesystem;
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

// The sub-page numbers the settings page is asked for, and whether each shows a page.
constexpr UINT kLastSubPageNumber = 32;
bool ListSubPages(qmr::host::Host& host) {
    std::string error;
    for (UINT n = 1; n <= kLastSubPageNumber; ++n) {
        if (!host.Switch(n, error)) {
            std::fprintf(stderr, "qmrhost: %s\n", error.c_str());
            return false;
        }
        host.Turn();
        std::printf("sub-page %u: %s\n", n, host.SubPageShown() ? "shown" : "nothing shown");
    }
    return true;
}

// The screen in a window on the real clock until it is closed; the mouse is the finger.
int RunWindow(qmr::host::Host& host) {
    qmr::render::ScreenWindow window;
    std::string error;
    if (!window.Open("qmrhost", qmr::render::kScreenWidth, qmr::render::kScreenHeight, error)) {
        std::fprintf(stderr, "qmrhost: %s (run a script with --script instead)\n", error.c_str());
        return kNoWindow;
    }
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
    std::vector<qmr::render::ScreenWindow::Touch> touches;
    while (window.Poll(touches)) {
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

} // namespace

int main(int argc, char** argv) {
    std::string device, script, dump, log;
    std::vector<std::wstring> pages;
    bool listSubPages = false;
    bool dialer = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string page;
        bool ok = true;
        if (arg == "--device")
            ok = value(device);
        else if (arg == "--script")
            ok = value(script);
        else if (arg == "--dump")
            ok = value(dump);
        else if (arg == "--log")
            ok = value(log);
        else if (arg == "--page") {
            ok = value(page);
            pages.push_back(qmr::WideFromUtf8(page));
        } else if (arg == "--list-subpages") {
            listSubPages = true;
        } else if (arg == "--no-dialer") {
            dialer = false;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else
            ok = false;
        if (!ok) {
            Usage();
            return 1;
        }
    }
    if (!log.empty())
        qmr::debuglog::EchoToFile(log);
    if (!device.empty())
        qmr::SetDeviceRoot(device);
    std::string error;
    if (!CheckDevice(qmr::DeviceRoot(), error)) {
        std::fprintf(stderr, "qmrhost: %s\n", error.c_str());
        return kBadDevice;
    }
    if (!script.empty() || listSubPages)
        qmr::clock::UseVirtual(); // headless: time moves only with "wait"

    qmr::host::Host host;
    host.SetDialerWindow(dialer);
    if (!host.Start(error)) {
        std::fprintf(stderr, "qmrhost: %s\n", error.c_str());
        return 1;
    }
    if (pages.empty())
        pages = qmr::host::DevicePlugins();
    if (pages.empty())
        std::printf("qmrhost: the device holds no page plug-ins in \\Windows\n");
    for (const std::wstring& file : pages) {
        if (!host.LoadPage(file, error)) {
            std::fprintf(stderr, "qmrhost: %s\n", error.c_str());
            return kBadPage;
        }
    }
    host.Turn();

    int status = 0;
    if (listSubPages) {
        status = ListSubPages(host) ? 0 : 1;
        host.Stop();
        return status;
    }
    if (!script.empty()) {
        qmr::host::ScriptRunner runner(host);
        bool ran;
        if (script == "-") {
            ran = runner.Run(std::cin, error);
        } else {
            std::ifstream in(script);
            if (!in) {
                std::fprintf(stderr, "qmrhost: cannot read script %s\n", script.c_str());
                return kBadScript;
            }
            ran = runner.Run(in, error);
        }
        for (const std::string& warning : runner.Warnings())
            std::fprintf(stderr, "qmrhost: %s: warning: %s\n", script.c_str(), warning.c_str());
        if (!ran) {
            std::fprintf(stderr, "qmrhost: %s: %s\n", script.c_str(), error.c_str());
            status = kBadScript;
        }
    } else {
        status = RunWindow(host);
    }
    if (!dump.empty()) {
        std::ofstream out(dump, std::ios::binary | std::ios::trunc);
        out << host.Dump();
        if (!out) {
            std::fprintf(stderr, "qmrhost: cannot write dump %s\n", dump.c_str());
            status = status ? status : 1;
        }
    }
    std::fputs(host.Summary().c_str(), stdout);
    host.Stop();
    return status;
}
