// A minimal in-process COM server for the platform tests: one class, its factory and self-registration.
#include "TestThing.h"
#include "windows.h"

#include <atomic>
#include <new>

namespace {

// Provides one COM class through a static factory and writes the registry entries that lead to it
// by CLSID or ProgID. DllGetClassObject checks the class id and hands out the factory, whose
// CreateInstance makes an object and leaves the caller one reference. This counter follows object
// construction and destruction and the next one follows LockServer; DllCanUnloadNow agrees to
// unloading only when both are zero.
std::atomic<ULONG> g_liveObjects{0};
std::atomic<LONG> g_locks{0};

class TestThing final : public ITestThing {
public:
    TestThing() { ++g_liveObjects; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ITestThing)) {
            *ppv = static_cast<ITestThing*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        // The result of the atomic decrement is kept in a local, because the object may be gone by
        // the time the count is returned.
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP Add(LONG a, LONG b, LONG* sum) override {
        if (sum == nullptr)
            return E_POINTER;
        *sum = a + b;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) LiveObjects() override { return g_liveObjects.load(); }

private:
    // Private, so code outside the class can't delete an object or put one on the stack; its life
    // ends through Release.
    ~TestThing() { --g_liveObjects; }
    std::atomic<ULONG> m_refs{1};
};

class TestThingFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static; its count only keeps the shape.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // Reaching zero deletes nothing, since the factory has static storage.
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        // Without nothrow, a failed allocation would throw through the COM interface instead of
        // becoming E_OUTOFMEMORY.
        auto* thing = new (std::nothrow) TestThing;
        if (thing == nullptr)
            return E_OUTOFMEMORY;
        HRESULT hr = thing->QueryInterface(riid, ppv);
        // Drops the creation reference. On success the count goes 1, 2, 1 and the caller holds the
        // last one; for an unknown interface it goes 1, 0, which destroys the object and leaves
        // `*ppv` null.
        thing->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        g_locks += lock ? 1 : -1;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{1};
};

TestThingFactory g_factory;

LONG SetDefault(LPCWSTR path, LPCWSTR text) {
    HKEY key = nullptr;
    LONG error = RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    // The null name selects the key's default value. The size is in bytes and includes the
    // terminator: "Qmr test thing" has 14 characters, so 15 WCHARs are stored.
    error = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                           static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return error;
}

} // namespace

extern "C" DLLEXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(rclsid, CLSID_TestThing))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

extern "C" DLLEXPORT HRESULT DllCanUnloadNow() {
    return g_liveObjects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" DLLEXPORT HRESULT DllRegisterServer() {
    const LPCWSTR entries[][2] = {
        {L"CLSID\\" TESTTHING_CLSID_TEXT, L"Qmr test thing"},
        {L"CLSID\\" TESTTHING_CLSID_TEXT L"\\InprocServer32", L"TestServer.dll"},
        {L"CLSID\\" TESTTHING_CLSID_TEXT L"\\ProgID", TESTTHING_PROGID},
        {TESTTHING_PROGID, L"Qmr test thing"},
        {TESTTHING_PROGID L"\\CLSID", TESTTHING_CLSID_TEXT},
    };
    for (const auto& e : entries)
        if (SetDefault(e[0], e[1]) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" DLLEXPORT HRESULT DllUnregisterServer() {
    RegDeleteKeyW(HKEY_CLASSES_ROOT, L"CLSID\\" TESTTHING_CLSID_TEXT);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, TESTTHING_PROGID);
    return S_OK;
}
