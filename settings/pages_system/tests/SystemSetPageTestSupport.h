// The system options page with the real framework and the simulated unit: device, page rig and helpers.
#pragma once

#include "PagesSystemTestSupport.h"
#include "SettingTestSupport.h"

#include "CQMRSystemSetPage.h"
#include "qmr/testing/CtrlCentre.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace systest {

using qmr::unit::Server;
using qmr::unit::SimUnit;

// The page's skin and texts from the assembled default device, into a test device's \Windows.
inline void InstallPageFiles(const qmr::testing::TempDevice& device) {
    systempagetest::InstallAssembledFiles(device, {"SettingLang.lng", "SettingSystem.QSkin"});
}

// The page with ids of controls made before its own, so that the page cannot make those.
class TestSystemPage : public CQMRSystemSetPage {
public:
    std::vector<UINT> taken;
    using CQMRSystemSetPage::m_stItemMask;
    using CQMRSystemSetPage::m_vtBottomBtns;
    using CQMRSystemSetPage::m_vtItems;

protected:
    void CreateCtrls() override {
        for (UINT id : taken) {
            RECT r = {700, 0, 710, 10};
            IQMRCtrlBase* ctrl = nullptr;
            CreateCtrl(m_nPageId, 99, nullptr, nullptr, m_hPageWnd, &ctrl, CTRLTYPE_LABEL, id, &r, L"", {});
        }
        CQMRSystemSetPage::CreateCtrls();
    }
};

enum class Comm { HandedIn, None };

// What the container and the host do for the page: a common parser registered for the page's reports
// (the host registers its page), the hand-ins in the container's order, InitPage and ShowPage (1).
class SystemRig {
public:
    // unitSettings: unit values set before the page is made, e.g. {"system.mask15", 1}.
    explicit SystemRig(std::vector<std::pair<std::string, int64_t>> unitSettings = {},
                       settingtest::SettingServer setting = settingtest::SettingServer::Installed,
                       Comm comm = Comm::HandedIn, std::vector<UINT> taken = {})
        : device(setting) {
        InstallPageFiles(device);
        for (const auto& [key, value] : unitSettings)
            SimUnit::Instance().SetIntSetting(key, value);
        if (comm == Comm::HandedIn)
            commParser = settingtest::MakeCommParser();
        page = std::make_unique<TestSystemPage>();
        page->taken = std::move(taken);
        page->m_nSubPageId = 2;
        SetRegistration(true);
        page->AddInterfacePointer(&ctrlHost, 0);
        page->AddInterfacePointer(commParser, 2);
        page->InitPage();
        page->ShowPage(1);
        SimUnit::Instance().ClearCalls();
    }
    ~SystemRig() {
        page->ClosePage();
        SetRegistration(false);
        page.reset();
        if (commParser != nullptr)
            commParser->Release();
    }
    SystemRig(const SystemRig&) = delete;
    SystemRig& operator=(const SystemRig&) = delete;

    IQMRCtrlBase* Ctrl(UINT id) const { return page->GetCtrlById(static_cast<int>(id)); }
    const stCtrlState& State(UINT id) const { return *Ctrl(id)->GetCtrlState(); }

    // A tap in the middle of a control, routed as the host routes touches.
    void Tap(UINT id) {
        IQMRCtrlBase* ctrl = Ctrl(id);
        ASSERT_NE(nullptr, ctrl);
        const POINT pt = qmr::testing::CtrlCentre(ctrl);
        ASSERT_EQ(ctrl, ctrlHost.At(pt)) << "control " << id << " is not the one under the touch";
        ctrl->OnTouchDown(pt);
        ctrl->OnTouchUp(pt);
    }

    // The skin colour commands the common parser received, as {wParam, lParam}.
    static std::vector<std::pair<int64_t, int64_t>> HueCommands() {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const qmr::unit::CallRecord& call : settingtest::CallsOf(Server::Comm, L"SendCommand"))
            if (call.args.size() == 3 && call.args[0] == COMM_CMD_SKINCOLOR)
                out.emplace_back(call.args[1], call.args[2]);
        return out;
    }

    settingtest::SettingDevice device;
    settingtest::TestImageLoader ctrlHost;
    IQMRCommParser* commParser = nullptr;
    std::unique_ptr<TestSystemPage> page;

private:
    void SetRegistration(bool on) { settingtest::SetReportRegistration(commParser, page.get(), on); }
};

inline RECT Rect(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

inline std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right - r.left) + ", " + std::to_string(r.bottom - r.top) + ")";
}

} // namespace systest
