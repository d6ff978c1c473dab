// HintStrip.dll exports: the page id and the page factory the host calls.
#include "CQMRHintStrip.h"

#include <new>

#define HINTSTRIP_API extern "C" __attribute__((visibility("default")))

HINTSTRIP_API int QueryPageId(int* out) {
    if (out == nullptr)
        return 1;
    *out = 255;
    return 0;
}

// 0: a new page in *out; 1: *out was already set (or no place to write); -1: no page could be made.
HINTSTRIP_API int CreatePage(CQMRPage** out, int subPage) {
    if (out == nullptr || *out != nullptr)
        return 1;
    CQMRHintStrip* page = new (std::nothrow) CQMRHintStrip;
    if (page == nullptr)
        return -1;
    page->m_nSubPageId = static_cast<UINT>(subPage);
    *out = page;
    return 0;
}
