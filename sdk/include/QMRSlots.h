// Placeholder operations that keep an interface's slot order where no caller names the slot.
#pragma once

#include <windows.h>

// A slot nobody calls: refuses with E_NOTIMPL.
#define QMR_RESERVED_SLOT(n)                                                                                 \
    virtual HRESULT STDMETHODCALLTYPE Reserved##n() {                                                        \
        return E_NOTIMPL;                                                                                    \
    }
