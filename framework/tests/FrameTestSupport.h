// Shared test doubles: a control host, a common parser that records keys, and a page that records messages.
#pragma once

#include "qmr/testing/TestCtrlHost.h"
#include <QMRPage.h>
#include <parsers/QMRCommParser.h>

#include <algorithm>
#include <string>
#include <vector>

namespace frametest {

struct Msg {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Msg& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};

using TestCtrlHost = qmr::testing::TestCtrlHost;

// Records the key calls of the common parser as "down 36", "hold 36", "up 36".
class TestCommParser final : public IQMRCommParser {
public:
    std::vector<std::string> calls;
    ULONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP KeyDown(UINT key) override { return Note("down", key); }
    STDMETHODIMP KeyHold(UINT key) override { return Note("hold", key); }
    STDMETHODIMP KeyUp(UINT key) override { return Note("up", key); }
    STDMETHODIMP Reserved13() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved14() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved15() override { return E_NOTIMPL; }
    STDMETHODIMP RequestInfo(UINT code) override { return Note("request", code); }
    STDMETHODIMP SendCommand(UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }

private:
    HRESULT Note(const char* what, UINT key) {
        calls.push_back(std::string(what) + " " + std::to_string(key));
        return S_OK;
    }
};

// A page made only from the SDK headers: records what reaches DefWindowProcW and WindowProc.
class TestPage : public CQMRPage {
public:
    std::vector<Msg> defMsgs;
    std::vector<Msg> winMsgs;
    int createCtrlsCalls = 0;
    int initLanguageCalls = 0;
    bool buildInCode = true;

    TestPage() { m_nPageId = 42; }
    using CQMRPage::CreateXMLCtrls;
    using CQMRPage::DeleteAllCtrl;
    using CQMRPage::DeleteSubPageCtrls;
    using CQMRPage::GetCtrl;
    using CQMRPage::GetCtrlXmlData;
    using CQMRPage::GetLanguageFileText;
    using CQMRPage::SetCtrlText;
    using CQMRPage::SetLanguagePath;
    using CQMRPage::SetPageCtrlKeyID;
    using CQMRPage::SetSkinPath;
    using CQMRPage::SetXMLPath;

    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override {
        defMsgs.push_back({msg, wParam, lParam});
        return CQMRPage::DefWindowProcW(msg, wParam, lParam);
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        winMsgs.push_back({msg, wParam, lParam});
        return 7;
    }
    void InitLanguage() override {
        ++initLanguageCalls;
        CQMRPage::InitLanguage();
    }
    // Makes one control with the page's own callback fields; the test's rectangle as left, top, w, h.
    IQMRCtrlBase* Make(const GUID& type, UINT id, int x, int y, int w, int h, std::vector<int> images = {}) {
        RECT r = {x, y, x + w, y + h};
        IQMRCtrlBase* ctrl = reinterpret_cast<IQMRCtrlBase*>(0xdeadbeef);
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
                   &r, m_szSkinPath, images);
        return ctrl;
    }

protected:
    void CreateCtrls() override {
        ++createCtrlsCalls;
        if (buildInCode)
            Make(CTRLTYPE_BUTTON, 100, 0, 0, 50, 50, {1, 2});
    }
};

// A touch as the host gives it: down, optional moves, up.
inline void Tap(IQMRCtrlBase* ctrl, POINT down, POINT up) {
    ctrl->OnTouchDown(down);
    ctrl->OnTouchMove(up);
    ctrl->OnTouchUp(up);
}

} // namespace frametest
