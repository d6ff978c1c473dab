// The COM task allocator: memory that one side allocates and the other frees.
#include "objbase.h"

#include <cstdlib>

extern "C" LPVOID STDAPICALLTYPE CoTaskMemAlloc(SIZE_T cb) {
    return std::malloc(cb != 0 ? cb : 1);
}

extern "C" LPVOID STDAPICALLTYPE CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
    if (cb == 0 && pv != nullptr) {
        std::free(pv);
        return nullptr;
    }
    return std::realloc(pv, cb != 0 ? cb : 1);
}

extern "C" void STDAPICALLTYPE CoTaskMemFree(LPVOID pv) {
    std::free(pv);
}
