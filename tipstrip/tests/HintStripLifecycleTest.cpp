// Page set-up and tear-down: the nine parsers, their registrations, the first requests, the gate.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>

using qmr::unit::Server;
using qmr::unit::SimUnit;

namespace {

const std::vector<Server> kPageOrder = {Server::Comm,     Server::Audio,   Server::Bluetooth,
                                        Server::Dvd,      Server::DvdVirt, Server::Radio,
                                        Server::SatRadio, Server::Ipod,    Server::Cdc};

// (server, operation) of every logged call with the operation.
std::vector<Server> ServersOf(const std::wstring& operation) {
    std::vector<Server> out;
    for (const auto& c : SimUnit::Instance().Calls())
        if (c.operation == operation)
            out.push_back(c.server);
    return out;
}

class HintStripLifecycle : public tiptest::TipFixture {};

} // namespace

TEST_F(HintStripLifecycle,
       init_page_makes_and_registers_the_nine_parsers_in_order_then_asks_for_the_first_records) {
    // Registration happens inside InitPage, before the log is read: make the page by hand.
    device.makeDir("Windows");
    for (const std::string& f : tiptest::PageServers())
        tiptest::InstallFile(device, std::string(QMR_PARSER_SERVER_DIR) + "/" + f, f);
    SimUnit::Instance().Restart();
    page = std::make_unique<tiptest::TestHintStrip>();
    page->SetCallBackFunAndHWnd(nullptr, nullptr, window.hwnd());
    page->AddInterfacePointer(&host, QMR_IFKIND_IMAGELOADER);
    SimUnit::Instance().ClearCalls();
    ASSERT_EQ(1, page->InitPage());

    EXPECT_EQ(9u, page->ParserCount());
    EXPECT_EQ(kPageOrder, ServersOf(L"RegisterEventCallBack"));
    // After the registrations: the capability record, then the start-up value.
    std::vector<std::string> requests;
    for (const auto& c : SimUnit::Instance().Calls())
        if (c.operation == L"RequestInfo")
            requests.push_back(qmr::Utf8FromWide(qmr::unit::ServerName(c.server)) + " " +
                               std::to_string(c.args[0]));
    EXPECT_EQ((std::vector<std::string>{"audio 224", "comm 11"}), requests);
    // The icon bar came from code (no layout file) and every control is registered once.
    EXPECT_EQ((std::vector<UINT>{4900, 4902, 4904, 4907, 4905, 4906, 4903, 4901}), host.Ids());
    EXPECT_TRUE(host.faults.empty());
    // The capability record answered inside the request was taken (gate already open).
    EXPECT_EQ(40, page->VolumeMax());
}

TEST_F(HintStripLifecycle, a_second_init_page_makes_no_second_set_of_parsers_or_controls) {
    MakePage();
    SimUnit::Instance().ClearCalls();
    EXPECT_EQ(1, page->InitPage());
    EXPECT_EQ(9u, page->ParserCount());
    EXPECT_TRUE(ServersOf(L"RegisterEventCallBack").empty());
    EXPECT_EQ(8u, host.ctrls.size());
    // One registration per parser: a status report reaches the page once.
    tiptest::RefreshWindow::Reset();
    BYTE status[16] = {};
    SimUnit::Instance().Inject(Server::Comm,
                               qmr::unit::Report::RecordOf(WM_COMM_INFO, WPARAM_COMM_STATUS, status));
    EXPECT_EQ(1, tiptest::RefreshWindow::Count());
}

TEST_F(HintStripLifecycle, messages_before_init_page_are_answered_with_0_and_change_nothing) {
    SimUnit::Instance().Restart();
    tiptest::TestHintStrip fresh;
    fresh.SetCallBackFunAndHWnd(nullptr, nullptr, window.hwnd());
    BYTE status[16];
    std::fill(std::begin(status), std::end(status), BYTE{1});
    EXPECT_EQ(0, fresh.WindowProc(WM_COMM_INFO, WPARAM_COMM_STATUS, reinterpret_cast<LPARAM>(status)));
    stTipCommand cmd = {{1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(0, fresh.WindowProc(WM_TIP_COMMAND, 1, reinterpret_cast<LPARAM>(&cmd)));
    EXPECT_EQ(0, fresh.WindowProc(WM_ICONBAR_SWITCH, 0, 0));
    EXPECT_EQ(0, fresh.Status()[0]);
    EXPECT_EQ(nullptr, fresh.GetCtrl(4887));
    EXPECT_EQ(0, tiptest::RefreshWindow::Count());
}

TEST_F(HintStripLifecycle, without_any_server_the_page_starts_asks_nothing_and_still_shows_tips) {
    MakePage(/*withServers=*/false);
    EXPECT_EQ(0u, page->ParserCount());
    EXPECT_FALSE(page->HasCommParser());
    EXPECT_FALSE(page->HasAudioParser());
    SimUnit::Instance().ClearCalls();
    Command({1, 0, 0}, {1, 0, 0});
    EXPECT_NE(nullptr, page->GetCtrl(4887));
    EXPECT_EQ(6u, page->SlotCtrls(0).size());
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
    EXPECT_EQ(1, page->WindowProc(WM_ICONBAR_SWITCH, 0, 0));
    EXPECT_TRUE(State(4900).visible);
}

TEST_F(HintStripLifecycle, destruction_unregisters_every_parser_in_creation_order_and_leaves_the_host_empty) {
    MakePage();
    Command({1, 1, 0}, {1, 14, 0}); // value tip built in slot 0, moved to slot 1
    Command({1, 0, 0}, {1, 0, 0});  // slot 1 hidden, slot 0 unchanged
    SimUnit::Instance().ClearCalls();
    page.reset();
    EXPECT_EQ(kPageOrder, ServersOf(L"UnregisterEventCallBack"));
    EXPECT_TRUE(host.ctrls.empty());
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
    // Released and unregistered: the unit's reports reach no page any more.
    BYTE status[16] = {};
    tiptest::RefreshWindow::Reset();
    SimUnit::Instance().Inject(Server::Comm,
                               qmr::unit::Report::RecordOf(WM_COMM_INFO, WPARAM_COMM_STATUS, status));
    EXPECT_EQ(0, tiptest::RefreshWindow::Count());
}

TEST_F(HintStripLifecycle, a_loader_taken_away_is_not_called_again) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    ASSERT_EQ(0, page->ClearInterfacePointer(QMR_IFKIND_IMAGELOADER));
    EXPECT_TRUE(host.ctrls.empty()); // the framework withdrew every control
    const int adds = host.addCalls, removes = host.removeCalls;
    Command({0, 1, 0}, {0, 4, 0}); // hides slot 0, builds slot 1
    page.reset();
    EXPECT_EQ(adds, host.addCalls);
    EXPECT_EQ(removes, host.removeCalls);
    EXPECT_TRUE(host.faults.empty()) << host.faults.front();
}
