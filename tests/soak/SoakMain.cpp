// qmrsoak: runs a seeded random host script against every page plug-in of a device, on a fresh copy of it.
// A crash or a sanitizer report ends the run; lines the host refuses (the unit refusing a malformed
// report, a tip with no tip page...) are counted and the run goes on.
//   qmrsoak --device DIR [--seed N] [--steps N] [--script-out FILE]   a generated run
//   qmrsoak --device DIR --replay FILE                                 the lines of FILE, the same way
//   ... --rss-check FIRST MB   also fails when the peak resident size after all steps exceeds the peak after
//                              FIRST steps by more than MB megabytes: a long run must level off
//   ... --heap-check FIRST MB  the same for the heap in use at the end of step FIRST and of the last step
// The decoded-image cache (bounded by its own byte limit) is emptied with the debug log every 500 lines,
// so that its filling up does not hide what else grows.
#include "CHostDecodedImages.h"
#include "SoakScript.h"

#include "qmr/host/Host.h"
#include "qmr/host/ScriptRunner.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/device.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

size_t ControlCount(const qmr::host::Host& host) {
    size_t n = 0;
    for (const auto* list : host.DisplayLists())
        n += list->size();
    return n;
}

// The sub-page numbers that make a page of their own: a switch to them registers more controls than a
// switch to a number that makes nothing.
std::vector<UINT> SubPagesOf(qmr::host::Host& host) {
    std::vector<std::pair<UINT, size_t>> counts;
    std::string error;
    size_t fewest = SIZE_MAX;
    for (UINT n = 0; n < 64; ++n) {
        if (!host.Switch(n, error))
            return {};
        host.Turn();
        counts.emplace_back(n, ControlCount(host));
        fewest = std::min(fewest, counts.back().second);
    }
    std::vector<UINT> made;
    for (const auto& [n, count] : counts)
        if (count > fewest)
            made.push_back(n);
    return made;
}

fs::path FreshCopy(const fs::path& device) {
    char pattern[] = "/tmp/qmrsoak-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr)
        return {};
    fs::copy(device, dir, fs::copy_options::recursive);
    return dir;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qmrsoak --device DIR [--seed N] [--steps N] [--script-out FILE] [--replay FILE] "
                 "[--rss-check FIRST MB] [--heap-check FIRST MB]\n");
    return 1;
}

// The process's peak resident size so far, in bytes (0 when the system does not say).
unsigned long long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    return 0;
}

// The bytes the process's heap has handed out and not taken back (small blocks and mapped ones).
unsigned long long HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A growth check: the figure after step `first` and after the last step may differ by at most limitMb.
struct GrowthCheck {
    const char* what;
    unsigned long long (*measure)();
    unsigned long first = 0;
    double limitMb = 0;
    unsigned long long atFirst = 0;
};

double Megabytes(unsigned long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    std::string device, scriptOut, replay;
    unsigned long seed = 1, steps = 1000;
    GrowthCheck checks[] = {{"peak resident size", PeakResidentBytes}, {"heap in use", HeapInUseBytes}};
    bool checked = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if ((arg == "--rss-check" || arg == "--heap-check") && i + 2 < argc) {
            GrowthCheck& check = checks[arg == "--rss-check" ? 0 : 1];
            check.first = std::strtoul(value.c_str(), nullptr, 10);
            check.limitMb = std::strtod(argv[i + 2], nullptr);
            if (check.first == 0)
                return Usage();
            checked = true;
            ++i;
        } else if (arg == "--device")
            device = value;
        else if (arg == "--seed")
            seed = std::strtoul(value.c_str(), nullptr, 10);
        else if (arg == "--steps")
            steps = std::strtoul(value.c_str(), nullptr, 10);
        else if (arg == "--script-out")
            scriptOut = value;
        else if (arg == "--replay")
            replay = value;
        else
            return Usage();
    }
    const int threeWordOptions = (checks[0].first != 0 ? 1 : 0) + (checks[1].first != 0 ? 1 : 0);
    if (device.empty() || (argc - threeWordOptions) % 2 == 0 || (checked && !replay.empty()))
        return Usage();
    const fs::path copy = FreshCopy(device);
    if (copy.empty()) {
        std::fprintf(stderr, "qmrsoak: cannot copy the device %s\n", device.c_str());
        return 1;
    }
    qmr::debuglog::EchoOff();
    qmr::SetDeviceRoot(copy.string());
    qmr::clock::UseVirtual();

    int status = 0;
    {
        qmr::host::Host host;
        std::string error;
        if (!host.Start(error)) {
            std::fprintf(stderr, "qmrsoak: %s\n", error.c_str());
            return 1;
        }
        for (const std::wstring& file : qmr::host::DevicePlugins())
            if (!host.LoadPage(file, error))
                std::fprintf(stderr, "qmrsoak: %s\n", error.c_str());
        host.Turn();
        qmr::host::ScriptRunner runner(host);
        unsigned long ran = 0, refused = 0;
        auto run = [&](const std::string& line) {
            ++ran;
            std::string why;
            if (!runner.RunLine(line, why))
                ++refused;
            if (ran % 500 == 0) { // a long run keeps memory flat
                qmr::debuglog::Clear();
                qmr::host::CHostDecodedImages::Instance().Clear();
            }
        };
        // Found the same way for a replay, so that it starts from the state the generated run had.
        const std::vector<UINT> subPages = SubPagesOf(host);
        if (!replay.empty()) {
            std::ifstream in(replay);
            if (!in) {
                std::fprintf(stderr, "qmrsoak: cannot read %s\n", replay.c_str());
                status = 1;
            }
            for (std::string line; std::getline(in, line);)
                run(line);
            std::printf("qmrsoak: replayed %lu lines of %s, %lu refused\n", ran, replay.c_str(), refused);
        } else {
            std::string list;
            for (UINT n : subPages)
                list += " " + std::to_string(n);
            std::printf("qmrsoak: seed %lu, %lu steps, sub-pages%s\n", seed, steps, list.c_str());
            std::fflush(stdout);
            std::ofstream out;
            if (!scriptOut.empty())
                out.open(scriptOut, std::ios::trunc);
            qmr::soak::SoakScript script(static_cast<uint32_t>(seed), subPages);
            for (unsigned long step = 0; step < steps; ++step) {
                const std::string line = script.Next();
                if (out.is_open())
                    out << line << std::endl; // flushed, so a crash leaves the script that made it
                run(line);
                for (GrowthCheck& check : checks)
                    if (step + 1 == check.first)
                        check.atFirst = check.measure();
            }
            std::printf("qmrsoak: %lu steps run, %lu refused by the host\n", ran, refused);
            for (const GrowthCheck& check : checks) {
                if (check.first == 0)
                    continue;
                const unsigned long long atLast = check.measure();
                std::printf("qmrsoak: %s %.2f MB after %lu steps, %.2f MB after %lu\n", check.what,
                            Megabytes(check.atFirst), check.first, Megabytes(atLast), steps);
                if (check.atFirst == 0 || check.first >= steps ||
                    Megabytes(atLast) > Megabytes(check.atFirst) + check.limitMb) {
                    std::fprintf(stderr, "qmrsoak: %s grew by more than %.1f MB (or was not measured)\n",
                                 check.what, check.limitMb);
                    status = 1;
                }
            }
        }
        host.Stop();
    }
    std::error_code ignored;
    fs::remove_all(copy, ignored);
    return status;
}
