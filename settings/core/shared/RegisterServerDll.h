// Registration of an in-process server library through its own DllRegisterServer export.
#pragma once

#include <windows.h>

// Loads the server library by name and calls its DllRegisterServer (whose result is not examined).
// Returns 0 when that export was called; 1 when the name is null, the library cannot be loaded, or it has
// no such export. Failures show only as debug lines.
int RegisterServerDll(const WCHAR* serverFile);
