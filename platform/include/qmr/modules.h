// The host program's identity as the module functions report it, for the host and tests.
#pragma once

#include <string>

namespace qmr {

// The host program's unit path (default L"\\Windows\\Shell.exe"); "beside the host program" is its folder.
void SetHostProgramPath(const std::wstring& unitPath);
std::wstring HostProgramPath();

} // namespace qmr
