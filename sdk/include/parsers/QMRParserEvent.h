// IQMRParserEvent, the report registration every parser answers, and the report callback type.
#pragma once

#include <windows.h>

// A parser reports by calling this with its report message, two values and the context it was registered
// with; the page framework's static CQMRPage::OnMcuEventCallBack has this signature. A record that lParam
// points to is valid only during the call.
typedef LRESULT (*PFN_MCU_EVENT_CALLBACK)(UINT uMsg, WPARAM wParam, LPARAM lParam, void* pContext);

// A text a report carries holds at most this many characters, its terminator included; a page reads no
// further.
#define PARSER_TEXT_MAX 256

// {CF266D44-4430-4825-830B-EFEBD98A39EC}
DEFINE_GUID(IID_IQMRParserEvent, 0xCF266D44, 0x4430, 0x4825, 0x83, 0x0B, 0xEF, 0xEB, 0xD9, 0x8A, 0x39, 0xEC);

// Slots 3 and 4. Callers pass 0 as the first argument. A callback and context pair is registered once:
// registering it again changes nothing, unregistering a pair that is not registered is harmless (S_FALSE).
struct IQMRParserEvent : public IUnknown {
    STDMETHOD(RegisterEventCallBack)(UINT uReserved, PFN_MCU_EVENT_CALLBACK pfnCallBack, void* pContext) = 0;
    STDMETHOD(UnregisterEventCallBack)
    (UINT uReserved, PFN_MCU_EVENT_CALLBACK pfnCallBack, void* pContext) = 0;

protected:
    ~IQMRParserEvent() = default;
};
