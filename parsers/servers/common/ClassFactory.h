// The class factory of a server library: makes its one parser class, refuses aggregation.
#pragma once

#include "ServerLock.h"

#include <new>

namespace qmr::parsers {

// Lives as a static of the library; its reference count does not decide its life.
template <class Object> class ClassFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        Object* object = new (std::nothrow) Object();
        if (object == nullptr)
            return E_OUTOFMEMORY;
        HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release(); // the caller's reference, when QueryInterface gave one, keeps it alive
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        ServerLock::Lock(lock);
        return S_OK;
    }
};

} // namespace qmr::parsers
