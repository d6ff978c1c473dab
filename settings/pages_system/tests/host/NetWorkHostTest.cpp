// The 3G dial-up page in the host on a copy of the assembled default device, with and without a dialer.
#include <windows.h>

#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/ListState.h>
#include <QMRDialer.h>

#include "qmr/clock.h"
#include "qmr/host/Host.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/testing/Utf16Bytes.h"
#include "qmr/unit/SimUnit.h"
#include "HostTap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The rig owns its own copy of the device. Members are destroyed in reverse order of declaration,
// so the host goes before the directory it ran on.
class NetHostRig {
public:
    // The host starts only after the files are in place and the clock and unit are reset. A
    // constructor cannot use ASSERT, so a failed step is recorded with its reason and the later
    // steps still run.
    explicit NetHostRig(bool dialer) {
        std::filesystem::copy(QMR_ASSEMBLED_DEVICE_DIR, device.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // With the file gone from the copy, whatever RasInfoBytes returns later was written during
        // this run. Removing a file that is absent is no error.
        std::filesystem::remove(device.fs() / "QMRFlash" / "RasInfo.ini");
        qmr::clock::UseVirtual();
        qmr::unit::SimUnit::Instance().Restart();
        host.SetDialerWindow(dialer);
        EXPECT_TRUE(host.Start(error)) << error;
        EXPECT_TRUE(host.LoadPage(L"OptionDeck.dll", error)) << error;
        EXPECT_TRUE(host.Switch(18, error)) << error;
        host.Turn();
    }
    ~NetHostRig() { host.Stop(); }

    // A finger on row n of a shown list.
    void TapRow(UINT listId, int row) {
        // Row 0 is the one at the list's top edge, and the tap lands in the middle of the row:
        // with top 100 and itemHeight 40, row 2 is tapped at 100 + 80 + 20 = 200. A failed ASSERT
        // leaves only this method, and the calling test goes on.
        IQMRCtrlBase* list = host.ShownCtrl(listId);
        ASSERT_NE(nullptr, list) << listId;
        RECT r;
        list->GetCtrlRect(&r);
        const int height = list->GetCtrlState()->Of<stListState>().itemHeight;
        settingtest::HostTap(host, {(r.left + r.right) / 2, r.top + row * height + height / 2});
    }
    void TapCtrl(UINT id) { ASSERT_TRUE(settingtest::HostTapCtrl(host, id)) << "no shown control " << id; }
    std::wstring Text(UINT id) const {
        IQMRCtrlBase* ctrl = host.ShownCtrl(id);
        return ctrl != nullptr ? ctrl->GetCtrlState()->text : L"(not shown)";
    }
    // A missing file reads as no bytes, so the comparison fails instead of throwing.
    std::string RasInfoBytes() const { return device.readFile("QMRFlash/RasInfo.ini").value_or(""); }

    qmr::testing::TempDevice device;
    qmr::host::Host host;
    std::string error;
};

using qmr::testing::Utf16LeBytes;

TEST(NetWorkInHost, a_chosen_operator_reaches_rasinfo_and_the_dialer_when_there_is_one) {
    for (bool dialer : {true, false}) {
        SCOPED_TRACE(dialer ? "with the dialer" : "without a dialer");
        NetHostRig rig(dialer);
        EXPECT_EQ(L"Current: 中国  Internet", rig.Text(6173));
        EXPECT_EQ(L"3G module ready", rig.Text(6172));
        // The window is looked up by title among the top-level windows of the desktop. The second
        // pass therefore also needs the first pass's window to be gone.
        EXPECT_EQ(dialer, FindWindowW(nullptr, QMR_DIALER_WINDOW) != nullptr);

        // Rows count from 0, so this is the third country and then the second operator of the
        // list.
        rig.TapRow(6178, 2); // United Kingdom
        rig.TapRow(6175, 1); // Vodafone UK
        rig.TapCtrl(6176);

        // The whole file is compared byte for byte, so key order, line ends and encoding count as
        // well as the values.
        EXPECT_EQ(
            Utf16LeBytes(L"[CurRas]\r\nCOUNTRY=United Kingdom\r\nPASSWORD=web\r\nUSER=web\r\nAPN=internet\r\n"
                         L"PHONE=*99#\r\nOPERATOR=Vodafone UK\r\n[-CurRas-]\r\n"),
            rig.RasInfoBytes());
        EXPECT_EQ(L"Current: United Kingdom  Vodafone UK", rig.Text(6173));
        const std::string dump = rig.host.Dump();
        if (dialer) {
            // The comma after the 1 keeps a count such as 10 from matching, so exactly one update
            // is expected.
            EXPECT_NE(std::string::npos, dump.find(R"("dialer":{"window":true,"updates":1,)")) << dump;
            EXPECT_NE(std::string::npos, dump.find(R"("OPERATOR":"Vodafone UK")"));
        } else {
            // The closing brace right after false means that no other dialer field may follow.
            EXPECT_NE(std::string::npos, dump.find(R"("dialer":{"window":false})"));
        }
    }
}

} // namespace
