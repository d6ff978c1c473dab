// CQMRXmlReader: the IQMRXmlReader each page gets as m_pXmlReader.
#pragma once

#include "qmr/frame/LayoutReader.h"

#include <QMRXmlReader.h>

#include <atomic>

// Owns the parsed records and the nodes pointing into them, so a chain handed out lasts until the
// next read or the final Release.
class CQMRXmlReader final : public IQMRXmlReader {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP_(int) ReadCtrlXml(const WCHAR* layoutPath, stCtrlDataNode** head) override;

private:
    ~CQMRXmlReader() = default;
    // Starts at 1, the creator's own reference.
    std::atomic<ULONG> m_refs{1};
    qmr::frame::CtrlRecords m_records;
    std::vector<stCtrlDataNode> m_nodes;
};
