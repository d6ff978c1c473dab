// The interface and ids of the test COM server TestServer.dll.
#pragma once

#include "objbase.h"

// {6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A0B}
DEFINE_GUID(CLSID_TestThing, 0x6F1E2D3C, 0x4B5A, 0x4978, 0x8A, 0x6B, 0x5C, 0x4D, 0x3E, 0x2F, 0x1A, 0x0B);
// {0A1B2C3D-4E5F-4061-9273-8495A6B7C8D9}
DEFINE_GUID(IID_ITestThing, 0x0A1B2C3D, 0x4E5F, 0x4061, 0x92, 0x73, 0x84, 0x95, 0xA6, 0xB7, 0xC8, 0xD9);
#define TESTTHING_CLSID_TEXT L"{6F1E2D3C-4B5A-4978-8A6B-5C4D3E2F1A0B}"
#define TESTTHING_PROGID L"Qmr.TestThing"

// Slots 3 and 4 after IUnknown.
struct ITestThing : public IUnknown {
    STDMETHOD(Add)(LONG a, LONG b, LONG* sum) = 0;
    // Objects of the server alive now (factories not counted).
    STDMETHOD_(ULONG, LiveObjects)() = 0;

protected:
    ~ITestThing() = default;
};
