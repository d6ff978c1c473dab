// Registration of an in-process server library through its own DllRegisterServer export.
#include "RegisterServerDll.h"

typedef HRESULT(STDAPICALLTYPE* DllRegisterServerProc)(void);

int RegisterServerDll(const WCHAR* serverFile) {
    if (serverFile == NULL)
        return 1;

    HMODULE library = LoadLibraryW(serverFile);
    if (library == NULL) {
        NKDbgPrintfW(L"Laod Dll  error = %s\n", serverFile);
        return 1;
    }

    // FARPROC stands for any export; going through void (*)() names this one's real type.
    FARPROC export_ = GetProcAddress(library, "DllRegisterServer");
    if (export_ == NULL) {
        NKDbgPrintfW(L"GetProcAddress Dll  error = %s\n", serverFile);
        FreeLibrary(library);
        return 1;
    }

    NKDbgPrintfW(L"Regedit Dll = %s\n", serverFile);
    reinterpret_cast<DllRegisterServerProc>(reinterpret_cast<void (*)()>(export_))();
    FreeLibrary(library);
    return 0;
}
