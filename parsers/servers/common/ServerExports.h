// The exports every parser server library has: DllGetClassObject and DllCanUnloadNow for its one class.
#pragma once

#include "ClassFactory.h"

// Used once in each server library, with the class it serves.
#define QMR_PARSER_SERVER_EXPORTS(ObjectClass, clsid)                                                        \
    extern "C" DLLEXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {               \
        static qmr::parsers::ClassFactory<ObjectClass> factory;                                              \
        if (ppv == nullptr)                                                                                  \
            return E_POINTER;                                                                                \
        *ppv = nullptr;                                                                                      \
        if (!IsEqualCLSID(rclsid, clsid))                                                                    \
            return CLASS_E_CLASSNOTAVAILABLE;                                                                \
        return factory.QueryInterface(riid, ppv);                                                            \
    }                                                                                                        \
    extern "C" DLLEXPORT HRESULT DllCanUnloadNow() {                                                         \
        return qmr::parsers::ServerLock::CanUnload() ? S_OK : S_FALSE;                                       \
    }
