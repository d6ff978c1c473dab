// CQMRXmlReader: reads a layout file into a chain of records it keeps until the next read.
#include "CQMRXmlReader.h"

// Hands each page its layout reader as a reference-counted object: ReadCtrlXml parses the file
// into records it owns, links one node per record in file order, and returns the first node with
// the count.
STDMETHODIMP CQMRXmlReader::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IQMRXmlReader)) {
        *object = static_cast<IQMRXmlReader*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CQMRXmlReader::Release() {
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP_(int) CQMRXmlReader::ReadCtrlXml(const WCHAR* layoutPath, stCtrlDataNode** head) {
    if (!head)
        return 0;
    *head = nullptr;
    // Nodes go first because they point into the records.
    m_nodes.clear();
    m_records.clear();
    if (!layoutPath || !qmr::frame::ReadLayoutFile(layoutPath, m_records))
        return 0;
    // Sized in full before linking, since growing the vector later would move the nodes and break
    // the next pointers.
    m_nodes.resize(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i)
        m_nodes[i] = {m_records[i].get(), i + 1 < m_records.size() ? &m_nodes[i + 1] : nullptr};
    *head = m_nodes.empty() ? nullptr : &m_nodes[0];
    return static_cast<int>(m_records.size());
}
