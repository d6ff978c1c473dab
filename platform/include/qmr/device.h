// The device image a process works on: fs/ is the unit's "\", registry.reg its registry, unit.ini the unit's
// settings.
#pragma once

#include <string>
#include <string_view>
#include "../windef.h"

namespace qmr {

// Chooses the device folder. Until called, the folder named by QMR_DEVICE is used, else "./device".
void SetDeviceRoot(const std::string& hostFolder);
std::string DeviceRoot();
// The host folder that stands for the unit's "\".
std::string DeviceFsRoot();
// Changes each time SetDeviceRoot is called, so caches (the registry) know to reload.
unsigned DeviceGeneration();

enum class PathUse {
    Existing, // every part of the path must exist
    Create,   // the last part may be new; it keeps the case it is given
};

// Maps a unit path such as L"\\QMRFlash\\Logo.cfg" to a host path inside fs/, ignoring letter case as the
// unit's file system does. Refuses anything that could leave fs/: ".." parts and symbolic links give
// ERROR_ACCESS_DENIED; drive letters, UNC names and wildcards give ERROR_PATH_NOT_FOUND or
// ERROR_INVALID_NAME. A missing last part gives ERROR_FILE_NOT_FOUND, a missing folder on the way
// ERROR_PATH_NOT_FOUND.
bool ResolveUnitPath(const WCHAR* unitPath, PathUse use, std::string& hostPath, DWORD& error);

// A host file name as the unit sees it. Valid UTF-8 becomes its characters; each byte that is not part of
// valid UTF-8, and each byte of a character in U+F780..U+F7FF (the range that stands for such bytes),
// becomes U+F700 + the byte. Every host name so has a unit name of its own that maps back to its bytes.
std::wstring UnitNameFromHost(std::string_view hostName);
// The host name of a unit name; false for one that no host name maps to (a surrogate, or characters of
// U+F780..U+F7FF whose bytes read together as UTF-8): it would share its host name with another name.
bool HostNameFromUnit(std::wstring_view unitName, std::string& hostName);

} // namespace qmr
