// Self-registration of a server library under HKEY_CLASSES_ROOT: class key, in-process server, program id.
#pragma once

#include <windows.h>

namespace qmr::parsers {

// Writes CLSID\{clsid} (friendly name), its InprocServer32 (the library's unit path, found by its file
// name) and, when progId is given, CLSID\{clsid}\ProgID and progId\CLSID. SELFREG_E_CLASS on failure.
HRESULT RegisterServer(REFCLSID clsid, const WCHAR* serverFile, const WCHAR* friendlyName,
                       const WCHAR* progId);
// Removes what RegisterServer wrote.
HRESULT UnregisterServer(REFCLSID clsid, const WCHAR* progId);

} // namespace qmr::parsers
