// Reading and writing the hive as registry-file text ("Windows Registry Editor Version 5.00"), UTF-8 here.
#pragma once

#include "RegistryKey.h"

#include <memory>
#include <string>
#include <vector>

namespace qmr::registry {

class RegistryFile {
public:
    using Roots = std::vector<std::shared_ptr<RegistryKey>>;

    // Applies the file's keys and values to the roots (found by name). Malformed lines are skipped, each
    // with a debug line; the rest is kept. Accepts a UTF-8 or UTF-16LE (with BOM) file.
    static void Parse(const std::string& bytes, const Roots& roots);
    // The whole hive in the order it enumerates; volatile keys are left out.
    static std::string Format(const Roots& roots);
};

} // namespace qmr::registry
