// Opens a built server library and makes its objects through its class factory, as the COM run time does.
#pragma once

#include <windows.h>

#include <dlfcn.h>

#include <string>

namespace qmr::testing {

class ServerLibrary {
public:
    explicit ServerLibrary(const std::string& fileName)
        : m_handle(
              dlopen((std::string(QMR_PARSER_SERVER_DIR) + "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~ServerLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    void* symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out) const {
        auto fn = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(symbol("DllGetClassObject"));
        return fn ? fn(clsid, iid, out) : E_FAIL;
    }
    HRESULT canUnloadNow() const {
        auto fn = reinterpret_cast<HRESULT (*)()>(symbol("DllCanUnloadNow"));
        return fn ? fn() : E_FAIL;
    }
    // CoCreateInstance's work for an in-process server: factory, CreateInstance, factory released.
    HRESULT create(REFCLSID clsid, REFIID iid, void** out) const {
        IClassFactory* factory = nullptr;
        HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(hr))
            return hr;
        hr = factory->CreateInstance(nullptr, iid, out);
        factory->Release();
        return hr;
    }

private:
    void* m_handle;
};

} // namespace qmr::testing
