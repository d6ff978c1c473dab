// Helpers of the registry, module and COM tests: the test server's file and the second-process probe.
#pragma once

#include "qmr/testing/TempDevice.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace qmr::testing {

// Copies a built file into the device's fs/ (relative folder, '/' separated) under a file name.
inline void InstallFile(const TempDevice& dev, const char* built, const std::string& folder,
                        const std::string& fileName) {
    dev.makeDir(folder);
    std::filesystem::copy_file(built, dev.fs() / folder / fileName,
                               std::filesystem::copy_options::overwrite_existing);
}

// The test COM server (CLSID_TestThing, see TestThing.h).
inline void InstallTestServer(const TempDevice& dev, const std::string& folder,
                              const std::string& fileName = "TestServer.dll") {
    InstallFile(dev, QMR_TEST_SERVER, folder, fileName);
}

// A library exporting only PlainValue.
inline void InstallPlainLibrary(const TempDevice& dev, const std::string& folder,
                                const std::string& fileName = "Plain.dll") {
    InstallFile(dev, QMR_PLAIN_LIBRARY, folder, fileName);
}

// A library that cannot load: it needs a function nobody exports.
inline void InstallBrokenLibrary(const TempDevice& dev, const std::string& folder) {
    InstallFile(dev, QMR_BROKEN_LIBRARY, folder, "Broken.dll");
}

// Runs the registry probe on the device and returns what it printed (without the line end), or
// "<exit N>" when it failed.
inline std::string RunRegistryProbe(const TempDevice& dev, const std::string& args) {
    std::string command = std::string(QMR_REGISTRY_PROBE) + " '" + dev.root().string() + "' " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "<no process>";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    int status = ::pclose(pipe);
    if (status != 0)
        return "<exit " + std::to_string(status) + ">";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace qmr::testing
