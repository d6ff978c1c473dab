// Paths of files that lie beside the host program.
#pragma once

#include <windows.h>

// Writes the host program's folder (with its trailing backslash) followed by name (the folder alone when
// name is null) into out, only when the whole result and its terminator fit in size characters.
// Returns the length of the result, or 0 with out left as it was.
int GetProgramFolderPath(WCHAR* out, int size, const WCHAR* name);
