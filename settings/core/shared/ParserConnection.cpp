// ParserLink: parser creation, the event callback's registration and its undoing.
#include "ParserConnection.h"

#include "CreateParserObject.h"

namespace {

// Registers or withdraws the callback through the object's event interface; false without one.
bool SetCallback(IUnknown* object, PFN_MCU_EVENT_CALLBACK sink, void* context, bool on, HRESULT& result) {
    void* events = nullptr;
    if (object->QueryInterface(IID_IQMRParserEvent, &events) != S_OK || events == nullptr)
        return false;
    auto* parserEvents = static_cast<IQMRParserEvent*>(events);
    result = on ? parserEvents->RegisterEventCallBack(0, sink, context)
                : parserEvents->UnregisterEventCallBack(0, sink, context);
    parserEvents->Release();
    return true;
}

} // namespace

bool ParserLink::Create(const WCHAR* serverFile, const CLSID& clsid, const IID& iid) {
    void* object = nullptr;
    if (!CreateParserObject(&object, serverFile, nullptr, &clsid, &iid))
        return false;
    m_object = static_cast<IUnknown*>(object);
    return true;
}

bool ParserLink::RegisterSink(PFN_MCU_EVENT_CALLBACK sink, void* context) {
    if (m_object == nullptr)
        return false;
    HRESULT hr = E_FAIL;
    if (!SetCallback(m_object, sink, context, true, hr))
        return false;
    // Asked once, withdrawn once: the object answers an unknown pair harmlessly.
    m_sink = sink;
    m_context = context;
    return SUCCEEDED(hr);
}

bool ParserLink::AttachSink(IUnknown* object, PFN_MCU_EVENT_CALLBACK sink, void* context) {
    if (object == nullptr || m_object != nullptr)
        return false;
    m_object = object;
    if (!RegisterSink(sink, context)) {
        // Refused: nothing to withdraw and no reference taken.
        m_object = nullptr;
        m_sink = nullptr;
        m_context = nullptr;
        return false;
    }
    m_object->AddRef();
    return true;
}

void ParserLink::Unregister() {
    if (m_object == nullptr || m_sink == nullptr)
        return;
    HRESULT ignored = S_OK;
    SetCallback(m_object, m_sink, m_context, false, ignored);
    m_sink = nullptr;
    m_context = nullptr;
}

void ParserLink::Close() {
    if (m_object == nullptr)
        return;
    Unregister();
    m_object->Release();
    m_object = nullptr;
}
