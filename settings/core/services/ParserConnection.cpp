// ParserLink: parser creation with the event callback, and its undoing.
#include "ParserConnection.h"

#include "CreateParserObject.h"

#include <QMRPage.h>
#include <parsers/QMRParserEvent.h>

namespace {
void SetCallback(IUnknown* object, CQMRPage* page, bool on) {
    void* events = nullptr;
    if (object->QueryInterface(IID_IQMRParserEvent, &events) != S_OK || events == nullptr)
        return;
    auto* parserEvents = static_cast<IQMRParserEvent*>(events);
    if (on)
        parserEvents->RegisterEventCallBack(0, CQMRPage::OnMcuEventCallBack, page);
    else
        parserEvents->UnregisterEventCallBack(0, CQMRPage::OnMcuEventCallBack, page);
    parserEvents->Release();
}
} // namespace

bool ParserLink::Connect(const WCHAR* serverFile, const CLSID& clsid, const IID& iid, CQMRPage* page) {
    void* object = nullptr;
    if (!CreateParserObject(&object, serverFile, nullptr, &clsid, &iid) || object == nullptr)
        return false;
    m_object = static_cast<IUnknown*>(object);
    m_page = page;
    SetCallback(m_object, m_page, true);
    return true;
}

void ParserLink::Close() {
    if (m_object == nullptr)
        return;
    SetCallback(m_object, m_page, false);
    m_object->Release();
    m_object = nullptr;
    m_page = nullptr;
}
