// Fuzz target: the registry file reader on arbitrary bytes; what it keeps must format and read back the same.
#include "registry/RegistryFile.h"

#include "qmr/debuglog.h"

#include <cstdint>
#include <cstdlib>

namespace {

qmr::registry::RegistryFile::Roots FreshRoots() {
    qmr::registry::RegistryFile::Roots roots;
    for (const wchar_t* name :
         {L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE", L"HKEY_USERS"})
        roots.push_back(std::make_shared<qmr::registry::RegistryKey>(name));
    return roots;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qmr::debuglog::EchoOff();
    const auto roots = FreshRoots();
    qmr::registry::RegistryFile::Parse(std::string(reinterpret_cast<const char*>(data), size), roots);
    const std::string text = qmr::registry::RegistryFile::Format(roots);
    const auto again = FreshRoots();
    qmr::registry::RegistryFile::Parse(text, again);
    if (qmr::registry::RegistryFile::Format(again) != text)
        std::abort(); // what was saved does not read back as the same hive
    qmr::debuglog::Clear();
    return 0;
}
