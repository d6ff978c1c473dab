// The system options page in the host, on a copy of the assembled default device with the built plug-in.
#include <windows.h>

#include <QMRCtrlState.h>

#include "qmr/clock.h"
#include "qmr/host/Host.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/unit/SimUnit.h"
#include "HostTap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The assembled device (plug-ins, servers, skins, texts, unit.ini) copied into a throw-away one.
class AssembledDevice : public qmr::testing::TempDevice {
public:
    // The base class has made the root before this body runs. SimUnit is one shared instance, so
    // it is restarted and its recorded calls are cleared, or calls from an earlier test could
    // satisfy a check on the dump.
    AssembledDevice() {
        std::filesystem::copy(QMR_ASSEMBLED_DEVICE_DIR, root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        qmr::clock::UseVirtual();
        qmr::unit::SimUnit::Instance().Restart();
        qmr::unit::SimUnit::Instance().ClearCalls();
    }
    // The file is read afresh on each call. If it cannot be opened the result is empty, and each
    // search in it fails.
    std::string UnitIni() const {
        std::ifstream in(root() / "unit.ini", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// The device is declared before the host, so the copy and the resets are done before the host is
// built, and the directory outlives it.
class HostRig {
public:
    HostRig() {
        EXPECT_TRUE(host.Start(error)) << error;
        EXPECT_TRUE(host.LoadPage(L"OptionDeck.dll", error)) << error;
    }
    ~HostRig() { host.Stop(); }
    void Tap(UINT id) { ASSERT_TRUE(settingtest::HostTapCtrl(host, id)) << "no shown control " << id; }
    // A control that is not shown gives the single entry -1, which matches neither expected pair
    // and avoids a null access.
    std::vector<int> Images(UINT id) const {
        IQMRCtrlBase* ctrl = host.ShownCtrl(id);
        return ctrl != nullptr ? ctrl->GetCtrlState()->images : std::vector<int>{-1};
    }

    AssembledDevice device;
    qmr::host::Host host;
    std::string error;
};

// This is a plain substring search, so field order and spacing in a piece must match the dump
// exactly. A piece without its closing brace leaves room for further fields.
bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

} // namespace

TEST(SystemSetPageInHost, sub_pages_1_and_2_show_the_menu_and_the_system_page_with_its_texts) {
    HostRig rig;
    // Both numbers must give the same screen. The rig is shared, so sub-page 2 is reached from
    // sub-page 1 and not from a fresh start.
    for (UINT subPage : {1u, 2u}) {
        ASSERT_TRUE(rig.host.Switch(subPage, rig.error)) << rig.error;
        rig.host.Turn();
        const std::string dump = rig.host.Dump();
        // The menu's system button is the highlighted (disabled) one.
        EXPECT_TRUE(Has(dump, R"({"id":1537,"type":"button","page":17,"subPage":1,"rect":[2,53,137,109],)"
                              R"("visible":true,"enabled":false)"))
            << subPage;
        EXPECT_TRUE(Has(dump, R"({"id":1562,"type":"label","page":17,"subPage":2,"rect":[197,60,317,135],)"
                              R"("visible":true)"))
            << subPage;
        EXPECT_TRUE(Has(dump, R"("text":"Key Beep")")) << subPage;
        EXPECT_TRUE(Has(dump, R"({"id":1897,"type":"button","page":17,"subPage":2,"rect":[643,340,762,405])"))
            << subPage;
        // The comma ends the number, so a longer id such as 19030 would not count as a match.
        EXPECT_FALSE(Has(dump, "\"id\":1903,")) << subPage;
        ASSERT_NE(nullptr, rig.host.ShownCtrl(1575)) << subPage;
    }
}

TEST(SystemSetPageInHost, a_switch_tap_and_a_preset_reach_the_unit_and_are_kept_in_its_state_file) {
    HostRig rig;
    ASSERT_TRUE(rig.host.Switch(1, rig.error)) << rig.error;
    rig.host.Turn();
    // The starting images are pinned first, so the change to 0 below can only come from the tap.
    ASSERT_EQ(std::vector<int>({1, 1}), rig.Images(1565));
    rig.Tap(1565);
    EXPECT_EQ(std::vector<int>({0, 0}), rig.Images(1565));
    rig.Tap(1895);
    // One dump after both taps must hold the calls of both.
    const std::string dump = rig.host.Dump();
    EXPECT_TRUE(Has(dump, R"({"server":"QMRSettingParse","op":"KeyUp","args":[1]})")) << dump;
    EXPECT_TRUE(Has(dump, R"({"server":"QMRCommParser","op":"SendCommand","args":[16,280,280]})")) << dump;
    // The host is still running here, so the values must reach the file at the taps and not at
    // shutdown.
    const std::string ini = rig.device.UnitIni();
    EXPECT_TRUE(Has(ini, "state0=1")) << ini;
    EXPECT_TRUE(Has(ini, "skin_color=280")) << ini;
}
