// The start-up logo loader: program id, interface id and operations.
#pragma once

#include <windows.h>

#define QMR_INTERNALLOGO_SERVER L"InternalLogoLoad.dll"
#define QMR_INTERNALLOGO_PROGID L"InternalLogo.Object"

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
