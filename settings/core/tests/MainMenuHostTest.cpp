// OptionDeck.dll in the host: the main menu from the simulated unit's feature block, a press, a switch.
#include "MainMenuTestSupport.h"

#include "qmr/host/Host.h"
#include "HostTap.h"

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

// A test device with the parsers, the menu's files, the given plug-in as OptionDeck.dll and six buttons in
// the unit's feature block: system, audio, video, navigation, GPS and the shortcut keys.
class HostDevice : public qmr::testing::TempDevice {
public:
    explicit HostDevice(const char* plugin) {
        makeDir("Windows");
        for (const char* server : {"QMRCommParser.dll", "QMRSettingParse.dll"})
            Install(*this, std::filesystem::path(QMR_PARSER_SERVER_DIR) / server);
        std::filesystem::copy_file(plugin, fs() / "Windows" / "OptionDeck.dll",
                                   std::filesystem::copy_options::overwrite_existing);
        menutest::InstallMenuFiles(*this);
        std::ofstream(root() / "unit.ini")
            << "[comm]\nfuncflags=00 00 C0 06 01 00 00 00\nfuncflags_valid=1\n";
        qmr::clock::UseVirtual();
        qmr::unit::SimUnit::Instance().Restart();
        qmr::unit::SimUnit::Instance().ClearCalls();
    }
};

bool Has(const std::string& dump, const std::string& piece) {
    return dump.find(piece) != std::string::npos;
}

} // namespace

TEST(MainMenuInHost, the_plugin_makes_the_menu_with_the_buttons_the_unit_enables_on_the_first_switch) {
    HostDevice device(QMR_OPTIONDECK_DLL);
    qmr::host::Host host;
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    ASSERT_TRUE(host.LoadPage(L"OptionDeck.dll", error)) << error;
    ASSERT_TRUE(host.Switch(1, error)) << error;
    host.Turn();
    // The menu's buttons (the system page shows the menu's first screen: 1891 is on the second), then those
    // of the system page that sub-page 1 shows.
    EXPECT_EQ(std::vector<std::string>({"1537", "1538", "1539", "1540", "1541", "1891 hidden", "1542",
                                        "1549 hidden", "1563", "1565", "1567", "1569", "1574", "1575", "1894",
                                        "1895", "1896", "1897"}),
              Buttons(host.Dump()));
    host.Stop();
}

TEST(MainMenuInHost, a_press_switches_the_sub_page_through_the_host_and_the_new_page_highlights_its_button) {
    HostDevice device(QMR_OPTIONDECK_MENU_TEST_DLL);
    qmr::host::Host host;
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    ASSERT_TRUE(host.LoadPage(L"OptionDeck.dll", error)) << error;
    ASSERT_TRUE(host.Switch(1, error)) << error;
    host.Turn();

    // The system page highlights 1537: the first screen, the next-screen button, 1537 disabled.
    EXPECT_EQ(std::vector<std::string>(
                  {"1537", "1538", "1539", "1540", "1541", "1891 hidden", "1542", "1549 hidden"}),
              Buttons(host.Dump()));
    EXPECT_TRUE(Has(host.Dump(),
                    "{\"id\":1537,\"type\":\"button\",\"page\":17,\"subPage\":1,\"rect\":[2,53,137,"
                    "109],\"visible\":true,\"enabled\":false"));

    // Audio: its key through the common parser, the unit's menu key, the host's switch on its next turn.
    ASSERT_TRUE(settingtest::HostTapCtrl(host, 1538));
    EXPECT_EQ(std::vector<UINT>({1, 15}), host.Switches());
    std::string dump = host.Dump();
    EXPECT_TRUE(Has(dump, "\"subpage\":15"));
    EXPECT_TRUE(Has(dump, "{\"id\":1538,\"type\":\"button\",\"page\":17,\"subPage\":1,\"rect\":[22,111,157,"
                          "167],\"visible\":true,\"enabled\":false"));
    EXPECT_TRUE(Has(dump, "{\"id\":1537,\"type\":\"button\",\"page\":17,\"subPage\":1,\"rect\":[2,53,137,"
                          "109],\"visible\":true,\"enabled\":true"));
    EXPECT_TRUE(Has(dump, "\"server\":\"QMRCommParser\",\"op\":\"KeyDown\",\"args\":[66]")) << dump;

    // The next screen holds the sixth button; pressing it opens the shortcut-key page.
    ASSERT_TRUE(settingtest::HostTapCtrl(host, 1542));
    EXPECT_EQ(std::vector<std::string>({"1537 hidden", "1538 hidden", "1539 hidden", "1540 hidden",
                                        "1541 hidden", "1891", "1542 hidden", "1549"}),
              Buttons(host.Dump()));
    ASSERT_TRUE(settingtest::HostTapCtrl(host, 1891));
    EXPECT_EQ(std::vector<UINT>({1, 15, 17}), host.Switches());
    EXPECT_TRUE(Has(host.Dump(),
                    "{\"id\":1891,\"type\":\"button\",\"page\":17,\"subPage\":1,\"rect\":[2,53,137,"
                    "109],\"visible\":true,\"enabled\":false"));
    host.Stop();
}
