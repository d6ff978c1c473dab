// OptionDeck.dll in the host: the main menu from the simulated unit's feature block, a press, a switch.
#include "qmr/host/Host.h"

#include <qmr/clock.h>
#include <qmr/debuglog.h>
#include <qmr/testing/TempDevice.h>
#include <qmr/unit/SimUnit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Install(const qmr::testing::TempDevice& device, const std::filesystem::path& from) {
    std::filesystem::copy_file(from, device.fs() / "Windows" / from.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

// Button ids of one page's display list in the host's dump, with their visibility, in drawing order.
std::vector<std::string> Buttons(const std::string& dump) {
    std::vector<std::string> out;
    size_t frame = dump.find("\"frame\":"); // the display list comes before the page's own tree
    for (size_t at = dump.find("{\"id\":"); at != std::string::npos && at < frame;
         at = dump.find("{\"id\":", at + 1)) {
        size_t comma = dump.find(',', at);
        std::string id = dump.substr(at + 6, comma - at - 6);
        if (dump.compare(comma, 16, ",\"type\":\"button\"") != 0)
            continue;
        size_t visible = dump.find("\"visible\":", comma);
        out.push_back(id + (dump.compare(visible + 10, 4, "true") == 0 ? "" : " hidden"));
    }
    return out;
}

} // namespace

TEST(MainMenuInHost, shows_the_buttons_the_unit_enables_and_a_press_switches_the_sub_page) {
    qmr::testing::TempDevice device;
    device.makeDir("Windows");
    for (const char* server : {"QMRCommParser.dll", "QMRSettingParse.dll"})
        Install(device, std::filesystem::path(QMR_PARSER_SERVER_DIR) / server);
    Install(device, QMR_OPTIONDECK_DLL);
    for (const char* file : {"SettingLang.lng", "SettingPublic.QSkin"})
        Install(device, std::filesystem::path(QMR_SOURCE_DIR) / "device/fs/Windows" / file);
    // Six buttons: system, audio, video, navigation, GPS and the shortcut keys.
    std::ofstream(device.root() / "unit.ini")
        << "[comm]\nfuncflags=00 00 C0 06 01 00 00 00\nfuncflags_valid=1\n";
    qmr::clock::UseVirtual();
    qmr::unit::SimUnit::Instance().Restart();
    qmr::unit::SimUnit::Instance().ClearCalls();

    qmr::host::Host host;
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    ASSERT_TRUE(host.LoadPage(L"OptionDeck.dll", error)) << error;
    ASSERT_TRUE(host.Switch(1, error)) << error;
    host.Turn();

    // Nothing is hidden until a sub-page highlights its button (no sub-page class is in the plug-in yet).
    EXPECT_EQ(std::vector<std::string>({"1537", "1538", "1539", "1540", "1541", "1891", "1542", "1549"}),
              Buttons(host.Dump()));

    // The audio button: its key through the common parser, the unit's answer a switch to sub-page 15.
    IQMRCtrlBase* audio = host.ShownCtrl(1538);
    ASSERT_NE(nullptr, audio);
    RECT r;
    audio->GetCtrlRect(&r);
    POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    host.TouchDown(pt);
    host.TouchUp(pt);
    host.Turn();
    EXPECT_EQ(std::vector<UINT>({1, 15}), host.Switches());
    const std::string dump = host.Dump();
    EXPECT_NE(std::string::npos, dump.find("\"subpage\":15")) << dump.substr(0, 400);
    host.Stop();
}
