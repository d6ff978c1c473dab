// Registration of the device's parser servers at first start, as the unit's shell does.
#pragma once

namespace qmr::host {

// Every library in \Windows that exports DllRegisterServer and is not a page plug-in is registered once;
// the registry remembers which were (HKLM\Software\QMR\Shell\Registered). Returns how many were registered
// now.
int RegisterDeviceServers();

} // namespace qmr::host
