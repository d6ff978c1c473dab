// Registry routines with which an in-process server writes or removes its own registration.
#pragma once

#include <afx.h>

// The registry form of clsid ("{...}", 38 characters) into out of size characters (at least 39).
// FALSE, with out emptied when there is room for a terminator, when it cannot be made or does not fit.
BOOL ClsidToText(REFCLSID clsid, WCHAR* out, int size);

// Creates HKEY_CLASSES_ROOT\keyPath (plus "\subKey" when given) and, when value is given, sets it as the
// key's default REG_SZ value. TRUE when the key could be created or opened.
BOOL SetClassesRootKey(const WCHAR* keyPath, const WCHAR* subKey, const WCHAR* value);

// Deletes parent\child with all its sub-keys, depth first. Returns the first error, ERROR_SUCCESS when done.
LONG DeleteRegKeyTree(HKEY parent, const WCHAR* child);

// The host program's folder (with its trailing backslash) into out. 0 when copied, 1 when it does not fit.
int GetModuleFolder(WCHAR* out, int size);

// Writes CLSID\{clsid} with its InprocServer32 path, and the program id keys for those given (the
// version-independent id only together with progId). Returns 0.
int RegisterComServer(REFCLSID clsid, const WCHAR* serverPath, const WCHAR* progId, const WCHAR* friendlyName,
                      const WCHAR* versionIndependentProgId);

// Deletes the key trees of the class and of the program ids given. Errors are not reported; returns 0.
int UnregisterComServer(REFCLSID clsid, const WCHAR* progId, const WCHAR* versionIndependentProgId);
