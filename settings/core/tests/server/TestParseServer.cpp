// A minimal in-process parser server for the tests: one class, its factory and its self-registration.
#include "TestParseServer.h"

#include <atomic>

namespace {

// The object a client ends up holding: DllGetClassObject picks a factory by class id,
// CreateInstance makes a TestParse, and Answer proves to the test that the call reached real code.
class TestParse final : public IQMRTestParse {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == NULL)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IQMRTestParse)) {
            *ppv = static_cast<IQMRTestParse*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        // Returns the local copy, because after the delete m_refs is gone and may not be read.
        return left;
    }
    STDMETHODIMP_(int) Answer() override { return TEST_PARSE_ANSWER; }

private:
    // Private, so that Release is the only way to destroy an object and none can live on the
    // stack.
    ~TestParse() = default;
    // Starts at 1, the creator's own reference, which CreateInstance gives back once
    // QueryInterface has added the client's.
    std::atomic<ULONG> m_refs{1};
};

class TestParseFactory final : public IClassFactory {
public:
    explicit TestParseFactory(bool broken) : m_broken(broken) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == NULL)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            // No AddRef here, since the factory is a static object that counting does not keep
            // alive.
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The factory is static: its count never reaches zero.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (ppv == NULL)
            return E_POINTER;
        *ppv = NULL;
        if (outer != NULL)
            return CLASS_E_NOAGGREGATION;
        if (m_broken)
            return S_OK; // claims success, hands out nothing
        TestParse* object = new TestParse();
        const HRESULT hr = object->QueryInterface(riid, ppv);
        // Drops the creator's reference: on success the client's one remains (2 to 1), on a
        // refused interface the count falls to 0 and the object deletes itself.
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    const bool m_broken;
};

TestParseFactory g_factory(false);
TestParseFactory g_brokenFactory(true);

#ifndef QMR_TEST_SERVER_WITHOUT_REGISTRATION
// Creates the key when it is absent and writes its unnamed value. The size counts the terminator,
// so "QMRTestParse.dll" is stored as (16 + 1) * sizeof(WCHAR) bytes.
LONG SetDefaultValue(const WCHAR* keyPath, const WCHAR* value) {
    HKEY key = NULL;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, keyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegSetValueExW(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>((wcslen(value) + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return result;
}
#endif

} // namespace

extern "C" DLLEXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (ppv == NULL)
        return E_POINTER;
    *ppv = NULL;
    if (IsEqualCLSID(rclsid, CLSID_QMRTestParse))
        return g_factory.QueryInterface(riid, ppv);
    if (IsEqualCLSID(rclsid, CLSID_QMRTestParseNull))
        return g_brokenFactory.QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Answers S_FALSE so that COM keeps the library loaded; nothing here counts live objects that
// could tell when unloading is possible.
extern "C" DLLEXPORT HRESULT DllCanUnloadNow() {
    return S_FALSE;
}

#ifndef QMR_TEST_SERVER_WITHOUT_REGISTRATION
// Stops at the first write that fails, and entries written before it stay. Only the first class
// also gets a ProgID; the second can be reached by its class id alone.
extern "C" DLLEXPORT HRESULT DllRegisterServer() {
    if (SetDefaultValue(L"CLSID\\{6B1F0C52-3D7E-4A8B-9C21-5E4F7A90B3D1}\\InprocServer32",
                        L"QMRTestParse.dll") != ERROR_SUCCESS ||
        SetDefaultValue(TEST_PARSE_PROGID L"\\CLSID", L"{6B1F0C52-3D7E-4A8B-9C21-5E4F7A90B3D1}") !=
            ERROR_SUCCESS ||
        SetDefaultValue(L"CLSID\\{6B1F0C53-3D7E-4A8B-9C21-5E4F7A90B3D1}\\InprocServer32",
                        L"QMRTestParse.dll") != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    return S_OK;
}
#endif
