// CHostImageLoader: display list in z-order, skin and picture loading through the framework's readers.
#include "CHostImageLoader.h"

#include "CHostDecodedImages.h"
#include "CHostImage.h"

#include <qmr/frame/QSkinFile.h>
#include <qmr/render/RenderImage.h>
#include <qmr/frame/UnitFiles.h>
#include <qmr/text.h>

#include <algorithm>

namespace qmr::host {

namespace {
// Serves images and skin lookups to the framework and keeps the list of controls in drawing order.
// LoadQSkinImage asks the shared CHostDecodedImages first, then reads the file, tries it as a skin
// and after that as a single picture, and gives what it decoded to the cache. An image with a
// known size that does not decode becomes a CHostImage, so the caller can still lay it out. The
// object deletes itself at the last Release, which also lets go of the controls still listed.
constexpr int kMaxBitmapSide = 4096;

// An empty path, an unreadable file and a file that is no skin all give the same false.
bool ReadSkin(const WCHAR* path, qmr::frame::QSkinFile& skin, std::string& bytes) {
    if (path == nullptr || path[0] == L'\0')
        return false;
    DWORD error = 0;
    if (!qmr::frame::ReadUnitFile(qmr::frame::BesideProgram(path), bytes, error))
        return false;
    std::string why;
    return skin.Parse(bytes, why);
}
} // namespace

CHostImageLoader::~CHostImageLoader() {
    ReleaseControls();
}

STDMETHODIMP CHostImageLoader::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // The object has two interface bases, and COM wants one and the same pointer for IUnknown at
    // each query, so it is answered through IQMRImageLoader.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IQMRImageLoader))
        *object = static_cast<IQMRImageLoader*>(this);
    else if (IsEqualGUID(iid, IID_IQMRSkinIndex))
        *object = static_cast<IQMRSkinIndex*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CHostImageLoader::AddRef() {
    return ++m_refs;
}

STDMETHODIMP_(ULONG) CHostImageLoader::Release() {
    // The count is taken into a local because no member may be read after the delete.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP CHostImageLoader::AddCtrl(IQMRCtrlBase* ctrl) {
    if (ctrl == nullptr)
        return E_POINTER;
    // A control listed already keeps its place and gets no second reference, so one RemoveCtrl
    // balances it.
    if (std::find(m_ctrls.begin(), m_ctrls.end(), ctrl) != m_ctrls.end())
        return S_FALSE;
    ctrl->AddRef();
    m_ctrls.push_back(ctrl); // a new control lies over the ones before it
    return S_OK;
}

STDMETHODIMP CHostImageLoader::RemoveCtrl(IQMRCtrlBase* ctrl) {
    auto it = std::find(m_ctrls.begin(), m_ctrls.end(), ctrl);
    if (ctrl == nullptr || it == m_ctrls.end())
        return E_INVALIDARG;
    // Taken off the list before Release, which may destroy the control.
    m_ctrls.erase(it);
    ctrl->Release();
    return S_OK;
}

void CHostImageLoader::ReleaseControls() {
    std::vector<IQMRCtrlBase*> ctrls;
    // The list is emptied first, so a control that calls RemoveCtrl while it is released does not
    // change the vector being walked.
    ctrls.swap(m_ctrls);
    for (IQMRCtrlBase* ctrl : ctrls)
        ctrl->Release();
}

STDMETHODIMP CHostImageLoader::LoadQSkinImage(const WCHAR* path, int imageId, IQMRImage** image) {
    if (image == nullptr)
        return E_POINTER;
    *image = nullptr;
    if (path == nullptr || path[0] == L'\0')
        return E_INVALIDARG;
    std::string bytes;
    DWORD error = 0;
    std::wstring unitPath = qmr::frame::BesideProgram(path);
    CHostDecodedImages& decoded = CHostDecodedImages::Instance();
    // A hit costs the file's stamp but no reading or decoding; the reference from Find passes to
    // the caller.
    if ((*image = decoded.Find(unitPath, imageId)) != nullptr)
        return S_OK;
    if (!qmr::frame::ReadUnitFile(unitPath, bytes, error))
        return HRESULT_FROM_WIN32(error);
    qmr::frame::QSkinFile skin;
    std::string why;
    std::string source = qmr::Utf8FromWide(unitPath);
    if (skin.Parse(bytes, why)) {
        // A wrong index in a valid skin ends here and is not tried as a picture. With 5 images, 0
        // to 4 pass. The negative test comes first, as the cast would turn -1 into a huge number.
        if (imageId < 0 || static_cast<size_t>(imageId) >= skin.Count())
            return E_INVALIDARG;
        const auto& entry = skin.At(static_cast<size_t>(imageId));
        qmr::render::RenderImage* pixels =
            qmr::render::RenderImage::FromImageBytes(skin.Data(static_cast<size_t>(imageId)));
        // Only decoded pixels are kept, so an image that fails is read and tried again at the next
        // load.
        if (pixels != nullptr)
            decoded.Keep(unitPath, imageId, *pixels);
        *image = pixels;
        if (*image == nullptr)
            *image = new CHostImage(entry.width, entry.height, source + "#" + std::to_string(imageId));
        return S_OK;
    }
    // A picture file of its own (PNG or BMP) is image 0.
    uint32_t format = 0, width = 0, height = 0;
    // The probe also yields the size that CHostImage needs if decoding fails below.
    if (imageId != 0 || !qmr::frame::QSkinFile::ProbeImage(bytes, format, width, height))
        return E_FAIL;
    qmr::render::RenderImage* pixels = qmr::render::RenderImage::FromImageBytes(bytes);
    if (pixels != nullptr)
        decoded.Keep(unitPath, imageId, *pixels);
    *image = pixels;
    if (*image == nullptr)
        *image = new CHostImage(width, height, source);
    return S_OK;
}

STDMETHODIMP CHostImageLoader::CreateBitmap(IQMRImage** bitmap, int width, int height, int, DWORD, COLORREF,
                                            DWORD, int, DWORD) {
    if (bitmap == nullptr)
        return E_POINTER;
    *bitmap = nullptr;
    // Sides of 1 to 4096 pass. At four bytes a pixel the largest bitmap takes 64 MiB.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return E_INVALIDARG;
    *bitmap = qmr::render::RenderImage::Create(width, height);
    if (*bitmap == nullptr)
        return E_OUTOFMEMORY;
    return S_OK;
}

STDMETHODIMP CHostImageLoader::GetQSkinInfo(const WCHAR* skinPath, DWORD info[4]) {
    if (info == nullptr)
        return E_POINTER;
    qmr::frame::QSkinFile skin;
    std::string bytes;
    if (!ReadSkin(skinPath, skin, bytes))
        return E_FAIL;
    // Only the first element is written; the other three keep the caller's values.
    info[0] = static_cast<DWORD>(skin.Count());
    return S_OK;
}

STDMETHODIMP_(int) CHostImageLoader::GetQSkinImageIndex(const WCHAR* skinPath, const WCHAR* imageName, int) {
    if (imageName == nullptr)
        return -1;
    qmr::frame::QSkinFile skin;
    std::string bytes;
    if (!ReadSkin(skinPath, skin, bytes))
        return -1;
    return skin.IndexOf(qmr::Utf8FromWide(imageName));
}

} // namespace qmr::host
