// CoInitializeEx, CoCreateInstance and the class registry under HKEY_CLASSES_ROOT.
#include "GuidText.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "objbase.h"
#include "qmr/debuglog.h"
#include "winreg.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs in-process COM activation on top of the registry and the library loader. CoCreateInstance
// asks CoGetClassObject for a class factory; that turns the class id into text, reads the server
// path from the registry, loads the library and calls its DllGetClassObject. CLSIDFromProgID uses
// the same registry reader to get from a program id to a class id. The thread's initialization
// count and model sit apart from this path and feed only the results of the CoInitialize calls.
struct ThreadCom {
    unsigned count = 0;
    DWORD model = COINIT_MULTITHREADED;
};
thread_local ThreadCom t_com;

// Holds one loader reference per server module; the mutex guards the set alone, not the loading or
// the calls into a server.
struct ServerCache {
    std::mutex mutex;
    std::set<HMODULE> kept; // servers stay loaded for the process: their objects may outlive any caller
};

ServerCache& TheServers() {
    static ServerCache* cache = new ServerCache; // never destroyed: objects may be released during exit
    return *cache;
}

std::wstring GuidText(REFGUID g) {
    WCHAR text[39];
    StringFromGUID2(g, text, 39);
    return text;
}

// The default value of HKEY_CLASSES_ROOT\path as text; false when the key or a text value is missing.
bool ReadDefaultText(const std::wstring& path, std::wstring& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    // The first query asks only for type and size. With 6 characters stored, terminator included,
    // the buffer gets 7 slots and the second query is offered 6, which keeps the last one zero.
    LONG error = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size);
    std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, L'\0');
    if (error == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        size = static_cast<DWORD>((buffer.size() - 1) * sizeof(WCHAR));
        error = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    } else {
        error = ERROR_FILE_NOT_FOUND;
    }
    RegCloseKey(key);
    if (error != ERROR_SUCCESS)
        return false;
    text.assign(buffer.data()); // stops at the first terminator; the extra slot ends an unterminated value
    return !text.empty();
}

void Say(const std::wstring& text) {
    qmr::debuglog::Write(text + L"\n");
}

} // namespace

extern "C" HRESULT STDAPICALLTYPE CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
    const DWORD known = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
    if (pvReserved != nullptr || (dwCoInit & ~known) != 0)
        return E_INVALIDARG;
    DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
    // The model is fixed while the count is above zero; after the last CoUninitialize the thread
    // may pick another.
    if (t_com.count > 0 && model != t_com.model)
        return RPC_E_CHANGED_MODE;
    t_com.model = model;
    // The first call gives S_OK and nested ones S_FALSE; both raise the count, so each needs its
    // own CoUninitialize.
    return t_com.count++ == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE CoInitialize(LPVOID pvReserved) {
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

extern "C" void STDAPICALLTYPE CoUninitialize(void) {
    // An unmatched call is ignored; decrementing an unsigned zero would wrap and lock in the
    // model.
    if (t_com.count > 0)
        --t_com.count;
}

extern "C" HRESULT STDAPICALLTYPE CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved,
                                                   REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_INVALIDARG;
    *ppv = nullptr;
    if ((dwClsContext & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG; // no other kind of server exists here
    std::wstring clsid = GuidText(rclsid);
    std::wstring server;
    if (!ReadDefaultText(L"CLSID\\" + clsid + L"\\InprocServer32", server))
        return REGDB_E_CLASSNOTREG;

    HMODULE module = LoadLibraryW(server.c_str());
    if (module == nullptr) {
        // The code is read before Say, because logging may change the thread's last error.
        DWORD error = GetLastError();
        Say(L"CoGetClassObject: server " + server + L" of " + clsid + L" cannot be loaded, error " +
            std::to_wstring(error));
        return HRESULT_FROM_WIN32(error);
    }
    {
        // Each LoadLibraryW adds a reference, so a module already in the set gives the new one
        // back and keeps just the first. The block ends before the server is called, so a server
        // that calls back in here does not meet a held lock.
        ServerCache& cache = TheServers();
        std::lock_guard lock(cache.mutex);
        if (!cache.kept.insert(module).second)
            FreeLibrary(module); // already held once
    }
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        Say(L"CoGetClassObject: server " + server + L" of " + clsid + L" has no DllGetClassObject");
        return CO_E_ERRORINDLL;
    }
    HRESULT hr = getClassObject(rclsid, riid, ppv);
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext,
                                                   REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    if (factory == nullptr)
        return E_UNEXPECTED; // a server that answered success without an object
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
    if (lpszProgID == nullptr || lpclsid == nullptr)
        return E_INVALIDARG;
    std::wstring progId(lpszProgID);
    std::wstring text;
    // Parsing goes to a local because a failed parse may leave it half filled; the caller then
    // gets GUID_NULL instead.
    GUID clsid;
    // A program id is one key name; a backslash would reach into other keys.
    if (progId.empty() || progId.find(L'\\') != std::wstring::npos ||
        !ReadDefaultText(progId + L"\\CLSID", text) || !qmr::com::ParseGuidText(text.c_str(), clsid)) {
        *lpclsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    *lpclsid = clsid;
    return S_OK;
}
