// ReadVersion.dll: told the unit's version string by the navigation page; the unit only notes the call.
#include <windows.h>

// The argument is the caller's own string object, whose layout this library does not know, so it is not
// read.
extern "C" DLLEXPORT void ShowVersion(const void* version) {
    OutputDebugStringW(version != nullptr ? L"[ReadVersion] ShowVersion\r\n"
                                          : L"[ReadVersion] ShowVersion (null)\r\n");
}
