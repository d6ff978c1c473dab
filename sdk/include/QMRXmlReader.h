// IQMRXmlReader: the framework's layout reader (CQMRPage::m_pXmlReader).
#pragma once

#include <windows.h>

#include "QMRCtrlData.h"

// {A4F1C2D3-7E6B-4A59-8C0D-3F2E1B4A5C66}: IID of IQMRXmlReader (framework-assigned).
DEFINE_GUID(IID_IQMRXmlReader, 0xA4F1C2D3, 0x7E6B, 0x4A59, 0x8C, 0x0D, 0x3F, 0x2E, 0x1B, 0x4A, 0x5C, 0x66);

struct IQMRXmlReader : public IUnknown {
    // 3: reads a layout file (a unit path, or a file name beside the host program) into a chain of
    // records that the reader owns until its next read or its release; answers the number of records,
    // 0 (and a null head) for a missing or malformed file.
    STDMETHOD_(int, ReadCtrlXml)(const WCHAR* layoutPath, stCtrlDataNode** head) = 0;

protected:
    ~IQMRXmlReader() = default;
};
