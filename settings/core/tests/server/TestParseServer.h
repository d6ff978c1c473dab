// Ids and interface of the test parser server that the parser-creation tests register and create.
#pragma once

#include <windows.h>

// {6B1F0C52-3D7E-4A8B-9C21-5E4F7A90B3D1}
DEFINE_GUID(CLSID_QMRTestParse, 0x6b1f0c52, 0x3d7e, 0x4a8b, 0x9c, 0x21, 0x5e, 0x4f, 0x7a, 0x90, 0xb3, 0xd1);
// {A4D2E8F1-7C35-4B9E-8F06-1D2C3B4A5968}
DEFINE_GUID(IID_IQMRTestParse, 0xa4d2e8f1, 0x7c35, 0x4b9e, 0x8f, 0x06, 0x1d, 0x2c, 0x3b, 0x4a, 0x59, 0x68);

// {6B1F0C53-3D7E-4A8B-9C21-5E4F7A90B3D1}: a class whose factory answers S_OK without an object.
DEFINE_GUID(CLSID_QMRTestParseNull, 0x6b1f0c53, 0x3d7e, 0x4a8b, 0x9c, 0x21, 0x5e, 0x4f, 0x7a, 0x90, 0xb3,
            0xd1);

#define TEST_PARSE_PROGID L"QMR.TestParse"
#define TEST_PARSE_ANSWER 4711

struct IQMRTestParse : public IUnknown {
    // Answers TEST_PARSE_ANSWER, so a test knows it holds a real object of this server.
    STDMETHOD_(int, Answer)() = 0;

protected:
    ~IQMRTestParse() = default;
};
