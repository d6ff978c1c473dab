// Paths of files that lie beside the host program.
#include "ProgramFolder.h"

int GetProgramFolderPath(WCHAR* out, int size, const WCHAR* name) {
    if (out == NULL || size <= 0)
        return 0;

    WCHAR module[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(NULL, module, MAX_PATH);
    // A name that filled the buffer may have been cut: no folder can be trusted from it.
    if (length == 0 || length >= MAX_PATH)
        return 0;
    module[length] = L'\0';

    const WCHAR* lastSlash = wcsrchr(module, L'\\');
    if (lastSlash == NULL)
        return 0;
    const size_t folderLength = static_cast<size_t>(lastSlash - module) + 1;
    const size_t nameLength = name != NULL ? wcslen(name) : 0;

    if (folderLength + nameLength + 1 > static_cast<size_t>(size))
        return 0;
    wmemcpy(out, module, folderLength);
    if (nameLength != 0)
        wmemcpy(out + folderLength, name, nameLength);
    out[folderLength + nameLength] = L'\0';
    return static_cast<int>(folderLength + nameLength);
}
