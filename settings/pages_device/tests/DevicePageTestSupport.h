// Shared fixture for the device page tests: device, page window, common parser and the container's part.
#pragma once

#include "SettingHostStatics.h"
#include "SettingTestSupport.h"
#include "qmr/testing/CtrlStateOf.h"
#include <QMRCtrlState.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

extern "C" int CreatePage(CQMRPage** page, int value);

namespace devicetest {

using settingtest::SettingDevice;
using settingtest::SettingServer;
using settingtest::TestImageLoader;

// Copies files of the built device's \Windows into the test device's \Windows.
inline void CopyWindowsFiles(const SettingDevice& device, std::initializer_list<const char*> files,
                             std::filesystem::copy_options options = std::filesystem::copy_options::none) {
    for (const char* file : files)
        std::filesystem::copy_file(std::string(QMR_DEVICE_WINDOWS_DIR) + "/" + file,
                                   device.fs() / "Windows" / file, options);
}

template <class Page> class DevicePageTest : public ::testing::Test {
protected:
    explicit DevicePageTest(SettingServer setting = SettingServer::Installed) : m_device(setting) {}

    // Fixtures copy their device files first, then call this.
    void SetUp() override {
        m_wnd = settingtest::MakePageWindow();
        m_comm = settingtest::MakeCommParser();
        ASSERT_NE(m_comm, nullptr);
        CQMRSettingBase::m_shPageWnd = m_wnd;
    }
    void TearDown() override {
        delete m_page;
        ReleasePageWindow();
    }
    void ReleasePageWindow() {
        m_comm->Release();
        DestroyWindow(m_wnd);
        CQMRSettingBase::m_shPageWnd = nullptr;
    }

    // The container's part for a page it made: kinds 0 and 2.
    Page* Attach(Page* page) {
        m_page = page;
        page->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
        page->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        return page;
    }
    // The container's part: page made from the statics, kinds 0 and 2, InitPage, shown.
    Page* Open() {
        Attach(new Page);
        m_page->InitPage();
        m_page->ShowPage(1);
        return m_page;
    }

    IQMRCtrlBase* Ctrl(UINT id) { return m_page->GetCtrlById(static_cast<int>(id)); }
    const stCtrlState& State(UINT id) {
        return qmr::testing::CtrlStateOf(m_page->GetCtrlById(static_cast<int>(id)), id);
    }

    // The host's part: the plug-in's container given kinds 0, 2 and the processor, sub-page switched in.
    void OpenContainer(CQMRPage*& container, UINT subPage, IQMRProcessor* processor) {
        container = nullptr;
        ASSERT_EQ(CreatePage(&container, 0), 0);
        container->SetCallBackFunAndHWnd(settingtest::HostCtrlCallBack, container, m_wnd);
        container->AddInterfacePointer(&m_loader, QMR_IFKIND_IMAGELOADER);
        container->AddInterfacePointer(m_comm, QMR_IFKIND_COMMPARSER);
        container->AddInterfacePointer(processor, QMR_IFKIND_PROCESSOR);
        container->InitPage();
        container->SwitchSubPage(subPage);
    }
    static Page* SubPageOf(CQMRPage* container) {
        return dynamic_cast<Page*>(static_cast<CQMRSettingBase*>(container)->m_pSubPage);
    }
    // OpenContainer, then the sub-page it shows: this page class, numbered subPage and shown; null (with a
    // failure) when the container shows no such page.
    Page* OpenSubPage(CQMRPage*& container, UINT subPage, IQMRProcessor* processor) {
        OpenContainer(container, subPage, processor);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        Page* page = SubPageOf(container);
        if (page == nullptr) {
            ADD_FAILURE() << "the container shows no page of this class for sub-page " << subPage;
            return nullptr;
        }
        EXPECT_EQ(page->m_nSubPageId, subPage);
        EXPECT_TRUE(page->IsPageShown());
        return page;
    }
    // The main menu highlights the shown sub-page's button by disabling it.
    static void ExpectMenuButtonHighlighted(UINT id) {
        ASSERT_NE(CQMRSettingBase::m_spMainPage, nullptr);
        IQMRCtrlBase* menu = CQMRSettingBase::m_spMainPage->GetCtrlById(static_cast<int>(id));
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_FALSE(menu->IsCtrlEnabled()) << id;
    }
    static void CloseContainer(CQMRPage* container) {
        container->ClosePage();
        EXPECT_EQ(CQMRSettingBase::m_spContainer, nullptr);
    }

    SettingDevice m_device;
    TestImageLoader m_loader;
    HWND m_wnd = nullptr;
    IQMRCommParser* m_comm = nullptr;
    Page* m_page = nullptr;
};

} // namespace devicetest
