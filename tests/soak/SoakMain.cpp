// qmrsoak: runs a seeded random host script against every page plug-in of a device, on a fresh copy of it.
// A crash or a sanitizer report ends the run; lines the host refuses (the unit refusing a malformed
// report, a tip with no tip page...) are counted and the run goes on.
//   qmrsoak --device DIR [--seed N] [--steps N] [--script-out FILE]   a generated run
//   qmrsoak --device DIR --replay FILE                                 the lines of FILE, the same way
//   ... --rss-check FIRST MB   also fails when the peak resident size after all steps exceeds the peak after
//                              FIRST steps by more than MB megabytes: a long run must level off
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
                 "[--rss-check FIRST MB]\n");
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

double Megabytes(unsigned long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    std::string device, scriptOut, replay;
    unsigned long seed = 1, steps = 1000, rssFirst = 0;
    double rssLimitMb = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--rss-check" && i + 2 < argc) {
            rssFirst = std::strtoul(value.c_str(), nullptr, 10);
            rssLimitMb = std::strtod(argv[i + 2], nullptr);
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
    if (device.empty() || (argc - (rssFirst != 0 ? 1 : 0)) % 2 == 0 || (rssFirst != 0 && !replay.empty()))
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
            if (ran % 500 == 0)
                qmr::debuglog::Clear(); // a long run keeps memory flat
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
            unsigned long long firstPeak = 0;
            for (unsigned long step = 0; step < steps; ++step) {
                const std::string line = script.Next();
                if (out.is_open())
                    out << line << std::endl; // flushed, so a crash leaves the script that made it
                run(line);
                if (step + 1 == rssFirst)
                    firstPeak = PeakResidentBytes();
            }
            std::printf("qmrsoak: %lu steps run, %lu refused by the host\n", ran, refused);
            if (rssFirst != 0) {
                const unsigned long long lastPeak = PeakResidentBytes();
                std::printf("qmrsoak: peak resident size %.1f MB after %lu steps, %.1f MB after %lu\n",
                            Megabytes(firstPeak), rssFirst, Megabytes(lastPeak), steps);
                if (firstPeak == 0 || rssFirst >= steps ||
                    Megabytes(lastPeak) > Megabytes(firstPeak) + rssLimitMb) {
                    std::fprintf(stderr, "qmrsoak: memory grew by more than %.1f MB (or was not measured)\n",
                                 rssLimitMb);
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
