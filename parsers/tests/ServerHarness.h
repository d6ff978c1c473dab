// Puts a built server library into a test device beside the host program and loads it as a page would.
#pragma once

#include <windows.h>

#include <parsers/QMRParserEvent.h>

#include "qmr/testing/TempDevice.h"
#include "qmr/text.h"

#include <filesystem>
#include <string>

namespace qmr::testing {

class ServerLibrary {
public:
    // Copies the library into the device's \Windows (links are refused there) and loads it by name.
    ServerLibrary(const TempDevice& device, const std::string& fileName)
        : m_name(qmr::WideFromUtf8(fileName)) {
        device.makeDir("Windows");
        std::error_code ec;
        std::filesystem::copy_file(std::string(QMR_PARSER_SERVER_DIR) + "/" + fileName,
                                   device.fs() / "Windows" / fileName,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        m_module = LoadLibraryW(m_name.c_str());
    }
    ~ServerLibrary() {
        if (m_module)
            FreeLibrary(m_module);
    }
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    bool loaded() const { return m_module != nullptr; }
    FARPROC symbol(const char* name) const { return m_module ? GetProcAddress(m_module, name) : nullptr; }

    HRESULT call(const char* name) const {
        auto fn = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void (*)()>(symbol(name)));
        return fn ? fn() : E_FAIL;
    }
    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out) const {
        auto fn = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(
            reinterpret_cast<void (*)()>(symbol("DllGetClassObject")));
        return fn ? fn(clsid, iid, out) : E_FAIL;
    }
    // An in-process server's part of creation: factory, CreateInstance, factory released.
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
    std::wstring m_name;
    HMODULE m_module = nullptr;
};

} // namespace qmr::testing

namespace qmr::testing {

// Copies a built library into the device's \Windows, where LoadLibraryW and the COM run time find it.
inline void InstallServer(const TempDevice& device, const std::string& fileName) {
    device.makeDir("Windows");
    std::error_code ec;
    std::filesystem::copy_file(std::string(QMR_PARSER_SERVER_DIR) + "/" + fileName,
                               device.fs() / "Windows" / fileName,
                               std::filesystem::copy_options::overwrite_existing, ec);
}

// What a page's RegisterServerDll does: load by name, call DllRegisterServer, free.
inline HRESULT RegisterServer(const std::string& fileName) {
    HMODULE module = LoadLibraryW(qmr::WideFromUtf8(fileName).c_str());
    if (module == nullptr)
        return E_FAIL;
    auto fn = reinterpret_cast<HRESULT (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "DllRegisterServer")));
    HRESULT hr = fn ? fn() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

// Installs, registers and creates a parser by class id, as a page's CreateParserObject does.
template <class Interface>
HRESULT CreateParser(const TempDevice& device, const std::string& fileName, REFCLSID clsid, REFIID iid,
                     Interface** out) {
    InstallServer(device, fileName);
    HRESULT hr = RegisterServer(fileName);
    if (FAILED(hr))
        return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(out));
}

// Asks the object for its event interface, registers or unregisters the callback and context and releases
// the interface; the server's answer, or the query's failure.
inline HRESULT SetEventCallBack(IUnknown* parser, PFN_MCU_EVENT_CALLBACK callback, void* context, bool on) {
    IQMRParserEvent* event = nullptr;
    HRESULT hr = parser->QueryInterface(IID_IQMRParserEvent, reinterpret_cast<void**>(&event));
    if (FAILED(hr))
        return hr;
    hr = on ? event->RegisterEventCallBack(0, callback, context)
            : event->UnregisterEventCallBack(0, callback, context);
    event->Release();
    return hr;
}

} // namespace qmr::testing
