// Creation of parser objects from their in-process COM servers, registering a server that is missing.
#include "CreateParserObject.h"

#include "RegisterServerDll.h"

namespace {

// One creation; false when the class cannot be named or the object not made.
bool TryCreate(void** out, const WCHAR* progId, const CLSID* clsid, const IID& iid) {
    CLSID classId;
    if (progId != NULL) {
        if (CLSIDFromProgID(progId, &classId) != S_OK)
            return false;
    } else if (clsid != NULL) {
        classId = *clsid;
    } else {
        return false;
    }
    // A server that answers S_OK without an object has made nothing the caller could use.
    return CoCreateInstance(classId, NULL, CLSCTX_INPROC_SERVER, iid, out) == S_OK && *out != NULL;
}

} // namespace

int CreateParserObject(void** out, const WCHAR* serverFile, const WCHAR* progId, const CLSID* clsid,
                       const IID* iid) {
    // The thread's apartment is never left again here; the pages create parsers for their whole life.
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    if (out == NULL)
        return 0;
    *out = NULL;
    // Without an interface id or any way to name the class there is nothing to create.
    if (iid == NULL || (progId == NULL && clsid == NULL))
        return 0;

    for (int attempt = 0; attempt < 2; ++attempt) {
        if (TryCreate(out, progId, clsid, *iid))
            return 1;
        *out = NULL;
        if (serverFile == NULL)
            return 0;
        RegisterServerDll(serverFile);
    }
    return 0;
}
