// The exports every parser server library has: class object, unload test and self-registration.
#pragma once

#include "ClassFactory.h"
#include "ServerRegistration.h"

// Used once in each server library, with the class it serves, its file name, friendly name, program id.
#define QMR_PARSER_SERVER_EXPORTS(ObjectClass, clsid, serverFile, friendlyName, progId)                      \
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
    }                                                                                                        \
    extern "C" DLLEXPORT HRESULT DllRegisterServer() {                                                       \
        return qmr::parsers::RegisterServer(clsid, serverFile, friendlyName, progId);                        \
    }                                                                                                        \
    extern "C" DLLEXPORT HRESULT DllUnregisterServer() {                                                     \
        return qmr::parsers::UnregisterServer(clsid, progId);                                                \
    }
