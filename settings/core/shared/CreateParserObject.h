// Creation of parser objects from their in-process COM servers, registering a server that is missing.
#pragma once

#include <windows.h>

// Creates an object of the class (from progId when given, else *clsid) and asks it for *iid into *out.
// When creation fails and a server file is named, the server is registered (RegisterServerDll) and
// creation is tried once more. Returns 1 when the object was created; 0 otherwise, with *out null.
int CreateParserObject(void** out, const WCHAR* serverFile, const WCHAR* progId, const CLSID* clsid,
                       const IID* iid);
