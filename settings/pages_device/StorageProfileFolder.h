// ReadStorageProfileFolder: the "Folder" value of one of the storage manager's profiles.
#pragma once

#include <windows.h>

#include <afx.h>

// Reads HKEY_LOCAL_MACHINE "System\StorageManager\Profiles\<profile>", value "Folder", for reading only.
// FALSE when the key cannot be opened. Otherwise TRUE, with folder empty when the value is missing, is no
// text, or is longer than maxChars characters.
BOOL ReadStorageProfileFolder(LPCWSTR profile, CString& folder, int maxChars);
