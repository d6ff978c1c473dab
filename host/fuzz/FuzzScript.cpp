// Fuzz entry: the host's script language, line by line, on a started host with every page plug-in. Lines
// that write host files (dump, shot) or wait in real time (settle) are left out; at most kMaxLines a input.
#include "FuzzHost.h"

#include "qmr/host/ScriptRunner.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

constexpr int kMaxLines = 64;

// The verb as the runner reads it: the first word, unquoted words never being verbs.
bool LeftOut(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return false;
    const std::string verb = line.substr(start, line.find_first_of(" \t\r", start) - start);
    return verb == "dump" || verb == "shot" || verb == "settle";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::fuzz::FuzzHost& fuzz = qmr::fuzz::FuzzHost::Get();
    qmr::host::ScriptRunner runner(fuzz.host());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int lines = 0;
    for (std::string line; lines < kMaxLines && std::getline(in, line); ++lines) {
        if (LeftOut(line))
            continue;
        std::string error;
        runner.RunLine(line, error);
    }
    fuzz.CloseSubPage();
    qmr::fuzz::FuzzHost::EndInput();
    return 0;
}
