// A test double of the host's image loader (kind 0): keeps the controls registered with it, hit-tests them;
// loads no images. With offersSkinIndex it also answers IQMRSkinIndex from skinImages (image names to
// indexes) and records the skin paths asked. Tests that need more derive from it.
#pragma once

#include <QMRHostInterfaces.h>
#include <QMRCtrlBase.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qmr::testing {

class TestCtrlHost : public IQMRImageLoader, public IQMRSkinIndex {
public:
    virtual ~TestCtrlHost() = default;
    std::vector<IQMRCtrlBase*> ctrls;
    ULONG refs = 1;
    bool offersSkinIndex = false;
    std::map<std::wstring, int> skinImages;   // GetQSkinImageIndex: image name -> index (-1 if absent)
    std::vector<std::wstring> skinIndexPaths; // skin paths GetQSkinImageIndex received, in order

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (!offersSkinIndex || !IsEqualGUID(iid, IID_IQMRSkinIndex))
            return E_NOINTERFACE;
        *object = static_cast<IQMRSkinIndex*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP AddCtrl(IQMRCtrlBase* ctrl) override {
        ctrls.push_back(ctrl);
        return S_OK;
    }
    STDMETHODIMP RemoveCtrl(IQMRCtrlBase* ctrl) override {
        auto it = std::find(ctrls.begin(), ctrls.end(), ctrl);
        if (it == ctrls.end())
            return E_INVALIDARG;
        ctrls.erase(it);
        return S_OK;
    }
    STDMETHODIMP LoadQSkinImage(const WCHAR*, int, IQMRImage** image) override {
        *image = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP CreateBitmap(IQMRImage** bitmap, int, int, int, DWORD, COLORREF, DWORD, int,
                              DWORD) override {
        *bitmap = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetQSkinInfo(const WCHAR*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP_(int) GetQSkinImageIndex(const WCHAR* skinPath, const WCHAR* name, int) override {
        skinIndexPaths.emplace_back(skinPath);
        auto it = skinImages.find(name);
        return it == skinImages.end() ? -1 : it->second;
    }
    // The topmost shown control under the point, as the host routes a touch (last registered drawn last).
    IQMRCtrlBase* At(POINT pt) const {
        for (auto it = ctrls.rbegin(); it != ctrls.rend(); ++it)
            if ((*it)->HitTest(pt))
                return *it;
        return nullptr;
    }
};

} // namespace qmr::testing
