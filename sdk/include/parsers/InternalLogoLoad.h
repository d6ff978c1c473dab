// The start-up logo loader: program id, interface id and operations.
#pragma once

#include <windows.h>

#define QMR_INTERNALLOGO_SERVER L"InternalLogoLoad.dll"
#define QMR_INTERNALLOGO_PROGID L"InternalLogo.Object"

// Class id of the unit's loader; pages find it from the program id.
// {5C0E3A7D-2B9F-4E61-9D48-7A1F3C6B2E90}
DEFINE_GUID(CLSID_InternalLogoLoad, 0x5C0E3A7D, 0x2B9F, 0x4E61, 0x9D, 0x48, 0x7A, 0x1F, 0x3C, 0x6B, 0x2E,
            0x90);
// {7412CB06-4E6F-48D3-8962-0242F5B469EB}
DEFINE_GUID(IID_IInternalLogoLoad, 0x7412CB06, 0x4E6F, 0x48D3, 0x89, 0x62, 0x02, 0x42, 0xF5, 0xB4, 0x69,
            0xEB);

// Slots 3 to 8; 4 and 5 are unnamed and refused. Data buffers returned belong to the caller (delete[]).
struct IInternalLogoLoad : public IUnknown {
    STDMETHOD(OpenLogoSkin)(const WCHAR* pszSkinPath, DWORD* pSkinInfo, int* pnLogoCount) = 0;
    STDMETHOD(Reserved4)() = 0;
    STDMETHOD(Reserved5)() = 0;
    STDMETHOD(LoadLogoData)(BYTE** ppData, const WCHAR* pszPicturePath, DWORD* pcbData) = 0;
    STDMETHOD(LoadInternalLogoData)(BYTE** ppData, int nLogoId, DWORD* pcbData) = 0;
    STDMETHOD(ApplyLogoData)(int nFlag, BYTE* pData, DWORD cbData) = 0;

protected:
    ~IInternalLogoLoad() = default;
};
