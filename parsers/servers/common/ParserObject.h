// Base of every parser object: reference count, QueryInterface over its interfaces, report registration.
#pragma once

#include "ParserIids.h"
#include "ServerLock.h"

#include "qmr/unit/SimUnit.h"

#include <atomic>

namespace qmr::parsers {

// A parser object answers IUnknown, IQMRParserEvent and each of Interfaces; it is one object of the
// simulated unit, which holds its registrations until the object dies.
template <class... Interfaces> class ParserObject : public IQMRParserEvent, public Interfaces... {
public:
    // The id comes from m_unit, so m_unit must stay declared before m_id: members are initialised
    // in declaration order.
    explicit ParserObject(qmr::unit::Server server)
        : m_unit(qmr::unit::SimUnit::Instance()), m_id(m_unit.Attach(server)) {
        ServerLock::ObjectMade();
    }
    virtual ~ParserObject() {
        m_unit.Detach(m_id);
        ServerLock::ObjectGone();
    }
    ParserObject(const ParserObject&) = delete;
    ParserObject& operator=(const ParserObject&) = delete;

    // A failed query leaves *ppv null and the count unchanged; a successful one adds a reference
    // that the caller must release.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        // IUnknown is answered through the IQMRParserEvent base, so repeated queries give the same
        // pointer, as COM identity requires.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IQMRParserEvent))
            *ppv = static_cast<IQMRParserEvent*>(this);
        else if (!(TryInterface<Interfaces>(riid, ppv) || ...))
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // The result is kept in a local because m_refs no longer exists after delete this. The virtual
    // destructor makes the delete reach the derived class.
    STDMETHODIMP_(ULONG) Release() override {
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    // The first argument is ignored; the registration is held under this object's id with the
    // callback and context.
    STDMETHODIMP RegisterEventCallBack(UINT, PFN_MCU_EVENT_CALLBACK callback, void* context) override {
        return m_unit.RegisterCallBack(m_id, callback, context);
    }
    STDMETHODIMP UnregisterEventCallBack(UINT, PFN_MCU_EVENT_CALLBACK callback, void* context) override {
        return m_unit.UnregisterCallBack(m_id, callback, context);
    }

protected:
    HRESULT Key(qmr::unit::KeyAction action, UINT key) { return m_unit.Key(m_id, action, key); }
    HRESULT Request(UINT code, LPARAM argument) { return m_unit.RequestInfo(m_id, code, argument); }
    HRESULT Send(const wchar_t* operation, UINT kind, WPARAM wParam, LPARAM lParam) {
        return m_unit.Send(m_id, operation, kind, wParam, lParam);
    }
    BOOL Get(UINT kind, void* buffer, UINT byteCount) {
        return m_unit.GetSetting(m_id, kind, buffer, byteCount);
    }
    qmr::unit::SimUnit::ObjectId ObjectId() const { return m_id; }
    // An unnamed slot: logged and refused.
    HRESULT Refuse(const wchar_t* slot) { return m_unit.Refuse(m_id, slot); }

private:
    // The cast moves the pointer to the matching base, and the fold in QueryInterface stops at the
    // first true.
    template <class Interface> bool TryInterface(REFIID riid, void** ppv) {
        if (!IsEqualIID(riid, IidOf<Interface>()))
            return false;
        *ppv = static_cast<Interface*>(this);
        return true;
    }

    // Starts at 1 for the creator. ClassFactory drops that reference after its query: 1 to 2 to 1
    // on success, 1 to 0 and deletion on refusal.
    std::atomic<ULONG> m_refs{1};
    qmr::unit::SimUnit& m_unit;
    qmr::unit::SimUnit::ObjectId m_id;
};

} // namespace qmr::parsers
