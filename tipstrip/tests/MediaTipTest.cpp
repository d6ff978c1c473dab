// The media source tip: source changes, the requests per source, the report handlers and the source lines.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>

#include <parsers/QMRMediaParsers.h>

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::RefreshWindow;
using tiptest::Utf16LeFile;

namespace {

// Texts named by their number, so each line shows which text it took.
std::wstring NumberedTexts(wchar_t prefix, std::initializer_list<int> numbers) {
    std::wstring file = L"[English]\r\n";
    for (int n : numbers)
        file += std::to_wstring(n) + L"=" + prefix + std::to_wstring(n) + L"\r\n";
    return file;
}

// Fixture for the media tips. Its language files give each text its own number, so an expected
// line such as "D15X2" tells which entry was looked up. Reports go in through the simulated unit,
// and the results are read from the text of three controls: 4909 for the source's label, 4910 for
// the info line and 4891 for the text line tips.
class MediaTip : public tiptest::TipFixture {
protected:
    // Writes the language files before the page is made, so that the page finds them. Numbers left
    // out of the lists have no text, which some tests rely on to get an empty label.
    void MakeMediaPage(bool withServers = true) {
        device.makeDir("Windows");
        device.writeFile("Windows/Launcherlang.lng",
                         Utf16LeFile(NumberedTexts(L'L', {28, 79, 111, 112, 114, 126, 127, 128, 129, 130, 131,
                                                          144, 145, 205, 226, 235})));
        device.writeFile("Windows/DVD.lng",
                         Utf16LeFile(NumberedTexts(
                             L'D', {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 29, 30, 31, 32})));
        device.writeFile("Windows/TV.lng", Utf16LeFile(NumberedTexts(L'V', {13, 15, 16})));
        MakePage(withServers);
    }
    // Reports a source to the page but leaves the unit's own comm.source setting as it was.
    // Building a tip asks the unit for the source again, so a test that builds one after this call
    // sets comm.source too, or the answer would name another source.
    void Source(LPARAM source) {
        SimUnit::Instance().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCE, source));
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
    // checks.
    void Deliver(Server server, const Report& report) {
        ASSERT_TRUE(SimUnit::Instance().Inject(server, report));
    }
    std::wstring InfoLine() { return State(4910).text; }
    std::wstring SourceLine() { return State(4891).text; }
};

// A report together with the parser that has to carry it, so one case can mix several in a fixed
// order.
struct Sent {
    Server server;
    Report report;
};

} // namespace

TEST_F(MediaTip, building_the_tip_asks_for_the_source_and_shows_the_radio_line) {
    MakeMediaPage();
    SimUnit::Instance().ClearCalls();
    Command({1, 0, 0}, {24, 0, 0});
    // The unit's source is the radio: band 0, preset 1, no channel, 87.5.
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(170, 0, 631, 67), State(4908).rect));
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(170, 0, 277, 67), State(4909).rect));
    // Label and info line share the background without a gap: 170 to 277 and 277 to 631.
    EXPECT_TRUE(tiptest::SameRect(tiptest::Rect(277, 0, 631, 67), State(4910).rect));
    EXPECT_EQ(std::vector<int>{66}, State(4908).images);
    EXPECT_EQ(32, State(4910).font.lfHeight);
    EXPECT_EQ(500, State(4910).font.lfWeight);
    EXPECT_EQ(37u, State(4909).textFormat);
    EXPECT_EQ(L"L112", State(4909).text);
    EXPECT_EQ(L"FM1    87.50  MHz", InfoLine());
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 17 0"}), CallsTo(Server::Comm));
    // Once for the new source, once for the current source after the build.
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 3 0", "RequestInfo 3 0"}), CallsTo(Server::Radio));
    // A new info line of this tip alone asks for no redraw.
    EXPECT_EQ(0, RefreshWindow::Count());
    EXPECT_EQ((std::vector<IQMRCtrlBase*>{page->GetCtrl(4908), page->GetCtrl(4909), page->GetCtrl(4910)}),
              page->SlotCtrls(0));
}

TEST_F(MediaTip, a_tip_built_after_the_source_was_reported_names_that_source) {
    MakeMediaPage();
    // The unit's answer must equal the source already reported; otherwise the build would bring a
    // change of source, and the label would come from that.
    SimUnit::Instance().SetIntSetting("comm.source", 9);
    Source(9);
    SimUnit::Instance().ClearCalls();
    Command({0, 0, 1}, {0, 0, 24}); // the source does not change, so its report brings no name
    EXPECT_EQ(L"L226", State(4909).text);
    // One request and not the two of the radio test, because only the build asks here and no
    // source change adds its own.
    EXPECT_EQ((std::vector<std::string>{"RequestInfo 255 0"}), CallsTo(Server::SatRadio));
}

TEST_F(MediaTip, each_source_asks_its_own_parser) {
    // No tip is shown in this test: the requests follow from the change of source alone.
    MakeMediaPage();
    struct Case {
        int source;
        Server server;
        std::vector<std::string> calls;
    } cases[] = {
        {1, Server::Radio, {"RequestInfo 3 0"}},
        {3, Server::Dvd, {"RequestInfo 2 0", "RequestInfo 4 0"}},
        {28, Server::Ipod, {"RequestInfo 3 0", "RequestInfo 2 0"}},
        {7, Server::Cdc, {"RequestInfo 1 0", "RequestInfo 3 0"}}, // the changer's requests go as commands
        {8, Server::DvdVirt, {"RequestInfo 1 0", "RequestInfo 3 0"}},
        {9, Server::SatRadio, {"RequestInfo 255 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Source 6 has no parser and is none of the cases, so the source that follows is a real
        // change and its requests are the first ones counted.
        Source(6);
        SimUnit::Instance().ClearCalls();
        Source(c.source);
        EXPECT_EQ(c.calls, CallsTo(c.server));
        // A change to the current source again does nothing, not even a request.
        SimUnit::Instance().ClearCalls();
        Source(c.source);
        // Looks at the calls to every server, not just the one this source belongs to.
        EXPECT_TRUE(SimUnit::Instance().Calls().empty());
    }
    // Sources without a parser ask nobody.
    for (int source : {6, 10, 23, 12}) {
        SimUnit::Instance().ClearCalls();
        Source(source);
        EXPECT_TRUE(SimUnit::Instance().Calls().empty()) << source;
    }
}

TEST_F(MediaTip, source_reports_become_the_info_line) {
    MakeMediaPage();
    Command({1, 0, 0}, {24, 0, 0});
    // Band 0 reads FM, 1 AM and 2 FML, followed by the preset number. A channel of 0 is left out
    // and 3 gives "CH3". The frequency has two decimals, with KHz for AM and MHz for the other
    // two.
    auto station = [](int band, int preset, int channel, float frequency) {
        stRadioStation r{};
        r.chBand = static_cast<signed char>(band);
        r.nPreset = preset;
        r.nChannel = channel;
        r.fFrequency = frequency;
        return Report::RecordOf(WM_RADIO_INFO, WPARAM_RADIO_STATION, r);
    };
    // The disc, the changer and the virtual disc send the same record under different messages and
    // codes, so both are parameters. The state picks a text and the speed may add to it: state 3
    // with speed 2 on the disc gives "D15X2", while state 9 with speed 4 gives a plain "D14".
    auto play = [](UINT msg, WPARAM w, int state, int speed) {
        stMediaPlayState r{};
        r.nState = state;
        r.nSpeed = speed;
        return Report::RecordOf(msg, w, r);
    };
    // The count is added when there is one: 3 of 12 gives "D24 3/12", and 0 with count 0 gives
    // "D24 0". The disc shows -1 as the word alone, and the iPod does so for 0 of 0.
    auto number = [](UINT msg, WPARAM w, int n, int count) {
        return Report::RecordOf(msg, w, stMediaNumber{n, count});
    };
    // A count of -1 means that there is no track, and the number is then not shown even if it is
    // set. A count of 0 shows the track alone, "D24 5", and 8 gives "D24 5/8". A disc of -1 leaves
    // out the disc part.
    auto track = [](int t, int count, int disc) {
        return Report::RecordOf(WM_CDC_INFO, WPARAM_CDC_TRACK2, stCdcTrack{t, count, disc});
    };
    // The iPod has its own record with the state in a byte. State 4 gives "D26 iPod" and state 0
    // gives "D17".
    auto ipod = [](int state) {
        stIpodPlayState r{};
        r.byState = static_cast<BYTE>(state);
        return Report::RecordOf(WM_IPOD_INFO, WPARAM_IPOD_PLAYSTATE, r);
    };
    // The band is shown one higher than it is sent, so band 1 reads "Band2".
    auto sat = [](int band, int n, const wchar_t* text) {
        stSatRadioStation r{};
        r.chBand = static_cast<signed char>(band);
        r.nNumber = n;
        // Without a text the plain record is sent and its text pointer stays null, which must give
        // a line that ends after the number.
        if (text == nullptr)
            return Report::RecordOf(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, r);
        // The offset tells the report which field of the record is to point at the text.
        return Report::RecordWithText(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, r,
                                      offsetof(stSatRadioStation, pszText), text);
    };
    const Server tv = Server::Comm; // no parser of its own: any parser may carry it
    struct Case {
        const char* what;
        int source;
        std::vector<Sent> reports;
        const wchar_t* line;
    } cases[] = {
        {"FM, no channel", 1, {{Server::Radio, station(0, 2, 0, 87.5f)}}, L"FM2    87.50  MHz"},
        {"AM with channel", 1, {{Server::Radio, station(1, 1, 3, 531.0f)}}, L"AM1    CH3 531.00  KHz"},
        {"FML", 1, {{Server::Radio, station(2, 4, 0, 90.0f)}}, L"FML4    90.00  MHz"},
        {"unknown band changes nothing",
         1,
         {{Server::Radio, station(0, 2, 0, 87.5f)}, {Server::Radio, station(7, 9, 9, 1.0f)}},
         L"FM2    87.50  MHz"},
        {"disc with speed and count",
         2,
         {{Server::Dvd, play(WM_DVD_INFO, 2, 3, 2)}, {Server::Dvd, number(WM_DVD_INFO, 4, 3, 12)}},
         L"D15X2    D24 3/12   "},
        {"disc without number",
         4,
         {{Server::Dvd, play(WM_DVD_INFO, 2, 9, 4)}, {Server::Dvd, number(WM_DVD_INFO, 4, -1, 0)}},
         L"D14    D24   "},
        {"disc state outside the table, number without count",
         3,
         {{Server::Dvd, play(WM_DVD_INFO, 2, 40, 0)}, {Server::Dvd, number(WM_DVD_INFO, 4, 0, 0)}},
         L"    D24 0   "},
        {"changer: no track at all, no disc",
         7,
         {{Server::Cdc, play(WM_CDC_INFO, 1, 4, 0)}, {Server::Cdc, track(5, -1, -1)}},
         L"D16       "},
        {"changer: disc and track without count",
         7,
         {{Server::Cdc, play(WM_CDC_INFO, 1, 11, 0)}, {Server::Cdc, track(5, 0, 2)}},
         L"     D25 2   D24 5   "},
        {"changer: track of a count",
         7,
         {{Server::Cdc, play(WM_CDC_INFO, 1, 9, 3)}, {Server::Cdc, track(5, 8, -1)}},
         L"D21      D24 5/8  "},
        {"virtual disc: the state shows with the number",
         8,
         {{Server::DvdVirt, play(WM_DVDVIRT_INFO, 1, 3, 4)},
          {Server::DvdVirt, number(WM_DVDVIRT_INFO, 5, 2, 0)}},
         L"D15X4    D24 2   "},
        {"virtual disc: no speed, then a state that keeps it",
         8,
         {{Server::DvdVirt, play(WM_DVDVIRT_INFO, 1, 4, -1)},
          {Server::DvdVirt, play(WM_DVDVIRT_INFO, 1, 9, 0)},
          {Server::DvdVirt, number(WM_DVDVIRT_INFO, 3, 1, 10)}},
         L"D16    D24 1/10   "},
        {"iPod",
         5,
         {{Server::Ipod, ipod(4)}, {Server::Ipod, number(WM_IPOD_INFO, 3, 0, 0)}},
         L"D26 iPod    D24   "},
        {"iPod with count",
         28,
         {{Server::Ipod, ipod(0)}, {Server::Ipod, number(WM_IPOD_INFO, 3, 4, 9)}},
         L"D17    D24 4/9  "},
        {"satellite radio",
         9,
         {{Server::SatRadio, Report::Value(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATE, 1)},
          {Server::SatRadio, sat(1, 7, L"Jazz")}},
         L" L79    Band2  7  Jazz"},
        {"satellite station without a text",
         9,
         {{Server::SatRadio, Report::Value(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATE, 5)},
          {Server::SatRadio, sat(0, 3, nullptr)}},
         L" L28    Band1  3  "},
        {"television",
         11,
         {{tv, Report::Value(WM_TV_INFO, 2, 3)},
          {tv, Report::Value(WM_TV_INFO, 3, 0)},
          {tv, Report::Text(WM_TV_INFO, 4, L"UHF")}},
         L"V16     --  UHF"},
    };
    // The line is compared once, after the last report of a case, so the order of the reports
    // matters: a state sent before a number has to be remembered until the number shows it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Source(6); // clears the three parts
        Source(c.source);
        for (const Sent& s : c.reports)
            Deliver(s.server, s.report);
        EXPECT_EQ(c.line, InfoLine());
    }
}

TEST_F(MediaTip, a_source_text_is_read_no_further_than_a_report_text_may_reach) {
    MakeMediaPage();
    Command({1, 0, 0}, {24, 0, 0});
    // As many characters as a report text may have and no zero among them, so a reader that stops
    // at the limit finds no end.
    std::vector<WCHAR> unterminated(PARSER_TEXT_MAX, L'x');
    // A station whose text has no terminator in reach shows its number alone.
    Source(9);
    stSatRadioStation station{};
    station.nNumber = 7;
    station.pszText = unterminated.data();
    // Called on the page directly, so that the handler gets this very buffer and not a text packed
    // by the unit.
    page->WindowProc(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, reinterpret_cast<LPARAM>(&station));
    EXPECT_EQ(L" L79    Band1  7  ", InfoLine());
    // The television's unit keeps what it had.
    Source(11);
    Deliver(Server::Comm, Report::Text(WM_TV_INFO, 4, L"UHF"));
    page->WindowProc(WM_TV_INFO, 4, reinterpret_cast<LPARAM>(unterminated.data()));
    // Searches for parts and does not compare the whole line, since the state and number before
    // the unit are not set by this test.
    EXPECT_NE(std::wstring::npos, InfoLine().find(L"UHF"));
    EXPECT_EQ(std::wstring::npos, InfoLine().find(L"xx"));
}

TEST_F(MediaTip, reports_that_are_not_shown_leave_the_line) {
    MakeMediaPage();
    Command({1, 0, 0}, {24, 0, 0});
    const std::wstring radio = InfoLine();
    // An empty line would make the comparison below pass without proving anything.
    ASSERT_FALSE(radio.empty());
    // Another source's parser, a code the handler does not know, a null record.
    Deliver(Server::Dvd, Report::RecordOf(WM_DVD_INFO, WPARAM_DVD_NUMBER, stMediaNumber{3, 12}));
    page->WindowProc(WM_RADIO_INFO, 9, 0);
    page->WindowProc(WM_RADIO_INFO, WPARAM_RADIO_STATION, 0);
    EXPECT_EQ(radio, InfoLine());

    // The virtual disc's state alone is only kept.
    Source(8);
    // Taken after the change to source 8, so it holds whatever that change and its requests have
    // already shown.
    const std::wstring disc = InfoLine();
    stMediaPlayState state{};
    state.nState = 5;
    Deliver(Server::DvdVirt, Report::RecordOf(WM_DVDVIRT_INFO, WPARAM_DVDVIRT_PLAYSTATE, state));
    // The new state waits for the next number report, which shows both together.
    EXPECT_EQ(disc, InfoLine());
}

TEST_F(MediaTip, sources_without_a_name_clear_the_label_and_source_24_clears_only_the_title) {
    MakeMediaPage();
    Command({1, 0, 0}, {24, 0, 0});
    ASSERT_EQ(L"L112", State(4909).text);
    // Gives the title a text, so that its clearing can be seen.
    page->SetTitleText(L"Radio page");
    Source(24);
    EXPECT_EQ(L"", std::wstring(page->GetTitleText()));
    // Source 24 leaves the label of the source before it, here the radio's, although the info line
    // is emptied.
    EXPECT_EQ(L"L112", State(4909).text);
    EXPECT_EQ(L"", InfoLine());

    Source(6);
    EXPECT_EQ(L"L114", State(4909).text);
    EXPECT_EQ(L"      ", InfoLine()); // the parts cleared
    // An unknown source empties the line fully, where source 6 leaves the blanks that stand
    // between its cleared parts.
    Source(99);
    EXPECT_EQ(L"", State(4909).text);
    EXPECT_EQ(L"", InfoLine());
}

TEST_F(MediaTip, the_text_line_tip_of_kind_34_shows_the_source_line) {
    MakeMediaPage();
    SimUnit::Instance().SetIntSetting("comm.source", 10);
    // Reporting 6 first makes 10 a change and clears the parts, so the first case starts with
    // nothing known.
    Source(6);
    Source(10); // television: no requests, the line comes from its reports only
    Command({0, 1, 0}, {0, 34, 0});
    const Server tv = Server::Comm;
    // The cases build on each other, because state, number and unit are kept between reports.
    // State 9 has no text and leaves the name alone; state 0 gives V13, which shows once the
    // number 5 has come; the unit is added last.
    struct Case {
        const char* what;
        std::vector<Report> reports;
        const wchar_t* line;
    } cases[] = {
        {"nothing known: the name alone", {Report::Value(WM_TV_INFO, 2, 9)}, L"L145"},
        {"a state without a number: an empty line", {Report::Value(WM_TV_INFO, 2, 0)}, L""},
        {"state and number", {Report::Value(WM_TV_INFO, 3, 5)}, L"L145:   V13  5"},
        {"state, number and unit", {Report::Text(WM_TV_INFO, 4, L"UHF")}, L"L145:   V13  5 UHF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefreshWindow::Reset();
        for (const Report& r : c.reports)
            Deliver(tv, r);
        EXPECT_EQ(c.line, SourceLine());
        // Each case sends one report, and each report asks for one redraw, even when the line
        // becomes empty.
        EXPECT_EQ(1, RefreshWindow::Count());
    }
    // Once its controls move to show the preset, the source line leaves them alone.
    Command({1, 1, 0}, {14, 34, 0});
    Deliver(Server::Audio, Report::Value(WM_AUDIO_INFO, AUDIO_ITEM_PRESET, 1));
    const std::wstring preset = SourceLine();
    RefreshWindow::Reset();
    // A new number would change the source line if that line were still shown, so the unchanged
    // text proves that the preset is left alone.
    Deliver(tv, Report::Value(WM_TV_INFO, 3, 8));
    EXPECT_EQ(preset, SourceLine());
    EXPECT_EQ(0, RefreshWindow::Count());
}

TEST_F(MediaTip, the_text_line_tip_of_kind_33_shows_the_source_label) {
    MakeMediaPage();
    Command({1, 0, 0}, {33, 0, 0});
    EXPECT_EQ(L"L112", SourceLine()); // the unit's answer to the build's request: source 1
    // The name of source 10 is L145 in the tip of kind 34, but its label here is L144, so the two
    // lookups must stay separate. Higher bytes are ignored: 0x30A is read as 0x0A, which is 10.
    struct Case {
        LPARAM source;
        const wchar_t* line;
    } cases[] = {
        {0x30A, L"L144"}, // the low byte: 10, whose label differs from its name
        {14, L""},        // no text in these files
        {99, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RefreshWindow::Reset();
        Deliver(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCELABEL, c.source));
        EXPECT_EQ(c.line, SourceLine());
        EXPECT_EQ(1, RefreshWindow::Count());
    }
    page->SetTitleText(L"title");
    Deliver(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCELABEL, 24));
    // Unlike the tip of kind 24, which keeps its old label for source 24, this one empties its
    // line along with the title.
    EXPECT_EQ(L"", SourceLine());
    EXPECT_EQ(L"", std::wstring(page->GetTitleText()));

    // While no slot shows kind 33 the label is left and no redraw is asked for.
    Command({1, 0, 0}, {8, 0, 0});
    // Read after kind 8 has replaced kind 33, so it is the text the later report must leave as it
    // is.
    const std::wstring line = SourceLine();
    RefreshWindow::Reset();
    // Source 1 has the label L112, so a handler that did not check the shown kinds would change
    // the line here.
    Deliver(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCELABEL, 1));
    EXPECT_EQ(line, SourceLine());
    EXPECT_EQ(0, RefreshWindow::Count());
}

TEST_F(MediaTip, without_servers_the_tip_is_built_and_asks_nothing) {
    MakeMediaPage(false);
    Command({1, 0, 0}, {24, 0, 0});
    EXPECT_EQ(3u, page->SlotCtrls(0).size());
    EXPECT_TRUE(SimUnit::Instance().Calls().empty());
    // The line is filled by the unit's reports, and without servers none arrive.
    EXPECT_EQ(L"", InfoLine());
}

TEST_F(MediaTip, the_default_device_names_the_sources_and_play_states) {
    const std::string texts = std::string(QMR_ASSEMBLED_DEVICE_DIR) + "/fs/Windows/";
    // The texts of the assembled device take the place of the numbered ones. MakeMediaPage is not
    // used, as it would write its own files under the same names.
    tiptest::InstallFile(device, texts + "Launcherlang.lng", "Launcherlang.lng");
    tiptest::InstallFile(device, texts + "DVD.lng", "DVD.lng");
    MakePage();
    // Set before the build, so that the answer to its request reports the disc and not the radio.
    SimUnit::Instance().SetIntSetting("comm.source", 2);
    Command({1, 0, 0}, {24, 0, 0});
    // The unit's disc plays number 1 of 12.
    EXPECT_EQ(L"Disc", State(4909).text);
    // The same form as "D15X2    D24 3/12   " above, but without a speed.
    EXPECT_EQ(L"Play    Track 1/12   ", InfoLine());
}
