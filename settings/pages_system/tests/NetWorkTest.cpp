// The 3G dial-up page with the real framework, the simulated unit's common parser and small catalogues.
#include "NetWorkTestSupport.h"
#include <qmr/frame/ctrl/ListState.h>

#include <QMRCtrlTypes.h>
#include <qmr/files.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nettest::Flash;
using nettest::Layout;
using nettest::Lines;
using nettest::NetRig;
using nettest::Section;
using nettest::TestDialer;
using nettest::WriteCatalogue;
using nettest::WriteOperatorFile;
using nettest::WriteTwoCountries;
using qmr::unit::SimUnit;

namespace {

using Texts = std::vector<std::wstring>;

struct OperatorCase {
    const char* name;
    std::vector<std::pair<int, Section>> sections; // empty: the operator file is missing
    Texts operators;
};

void PrintTo(const OperatorCase& c, std::ostream* os) {
    *os << c.name;
}

class NetWorkOperators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(NetWorkOperators, lists_the_operators_of_the_stored_country_up_to_the_first_section_without_a_name) {
    const OperatorCase& c = GetParam();
    NetRig rig;
    WriteCatalogue(rig.device, {{L"中国", L"China3G.ini"}, {L"Deutschland", L"Germany3G.ini"}});
    if (!c.sections.empty())
        WriteOperatorFile(rig.device, "China3G.ini", c.sections);
    rig.Open();

    EXPECT_EQ((Texts{L"中国", L"Deutschland"}), rig.Rows(IDC_3G_COUNTRYLIST));
    EXPECT_EQ(0, rig.Selected(IDC_3G_COUNTRYLIST)); // no RasInfo.ini: the stored country is 中国
    EXPECT_EQ(c.operators, rig.Rows(IDC_3G_OPERATORLIST));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetWorkOperators,
    ::testing::Values(
        OperatorCase{"sections_0_1_3_list_two",
                     {{0, {L"OPERATOR=A"}}, {1, {L"OPERATOR=B"}}, {3, {L"OPERATOR=D"}}},
                     {L"A", L"B"}},
        OperatorCase{"an_empty_name_in_section_1_lists_one",
                     {{0, {L"OPERATOR=A"}}, {1, {L"OPERATOR="}}, {2, {L"OPERATOR=C"}}},
                     {L"A"}},
        OperatorCase{"a_section_without_a_name_ends_the_list", {{0, {L"APN=x"}}, {1, {L"OPERATOR=B"}}}, {}},
        OperatorCase{"a_missing_operator_file_lists_none", {}, {}}),
    [](const ::testing::TestParamInfo<OperatorCase>& info) { return std::string(info.param.name); });

struct StoredCase {
    const char* name;
    std::vector<std::pair<std::wstring, std::wstring>> countries; // name, operator file
    Texts rasInfo;                                                // empty: no RasInfo.ini
    int country;                                                  // selected rows, -1 none
    int op;
    std::wstring label;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class NetWorkStoredChoice : public ::testing::TestWithParam<StoredCase> {};

TEST_P(NetWorkStoredChoice, selects_the_stored_country_and_operator_exact_names_before_prefixes) {
    const StoredCase& c = GetParam();
    NetRig rig;
    WriteCatalogue(rig.device, c.countries);
    WriteOperatorFile(rig.device, "Plus.ini",
                      {{0, {L"OPERATOR=Internet Plus"}}, {1, {L"OPERATOR=Internet"}}});
    WriteOperatorFile(rig.device, "Tele.ini", {{0, {L"OPERATOR=Telekom"}}, {1, {L"OPERATOR=Vodafone"}}});
    if (!c.rasInfo.empty())
        rig.WriteRasInfo(c.rasInfo);
    rig.Open();

    EXPECT_EQ(c.country, rig.Selected(IDC_3G_COUNTRYLIST));
    EXPECT_EQ(c.op, rig.Selected(IDC_3G_OPERATORLIST));
    if (c.country >= 0) {
        EXPECT_TRUE(
            rig.State(IDC_3G_COUNTRYLIST)->Of<stListState>().rows[static_cast<size_t>(c.country)].marked);
    }
    EXPECT_EQ(c.label, rig.Text(IDC_3G_CURLABEL));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetWorkStoredChoice,
    ::testing::Values(StoredCase{"no_file_stores_internet_in_china",
                                 {{L"中国香港", L"Tele.ini"}, {L"中国", L"Plus.ini"}},
                                 {},
                                 1,
                                 1,
                                 L"Current: 中国  Internet"},
                      StoredCase{"a_stored_prefix_selects_the_first_name_that_begins_with_it",
                                 {{L"Deutschland", L"Tele.ini"}, {L"中国", L"Plus.ini"}},
                                 {L"[CurRas]", L"OPERATOR=Voda", L"COUNTRY=Deutsch", L"[-CurRas-]"},
                                 0,
                                 1,
                                 L"Current: Deutsch  Voda"},
                      StoredCase{"an_unknown_country_selects_nothing_and_lists_no_operators",
                                 {{L"Deutschland", L"Tele.ini"}},
                                 {L"[CurRas]", L"OPERATOR=Telekom", L"COUNTRY=France", L"[-CurRas-]"},
                                 -1,
                                 -1,
                                 L"Current: France  Telekom"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST(NetWork, ok_stores_exactly_the_chosen_operators_keys_and_the_country_and_tells_the_dialer) {
    NetRig rig;
    WriteTwoCountries(rig.device);
    rig.WriteRasInfo({L"[Other]", L"X=1", L"[-Other-]", L"[CurRas]", L"OPERATOR=Old", L"STALE=1",
                      L"COUNTRY=中国", L"[-CurRas-]"});
    TestDialer dialer;
    rig.Open();
    EXPECT_EQ((Texts{L"China Unicom", L"China Telecom"}), rig.Rows(IDC_3G_OPERATORLIST));

    rig.TapRow(IDC_3G_COUNTRYLIST, 1);
    EXPECT_EQ(1, rig.Selected(IDC_3G_COUNTRYLIST));
    EXPECT_EQ((Texts{L"Telekom", L"Vodafone"}), rig.Rows(IDC_3G_OPERATORLIST));
    EXPECT_EQ(-1, rig.Selected(IDC_3G_OPERATORLIST)); // a new country loses the operator choice
    rig.TapRow(IDC_3G_OPERATORLIST, 0);
    EXPECT_EQ(0, rig.Selected(IDC_3G_OPERATORLIST));
    rig.TapOk();

    // As writing the section's keys one by one and then the country would leave a fresh file.
    EXPECT_EQ(Lines({L"[CurRas]", L"COUNTRY=Deutschland", L"PASSWORD=tm", L"USER=telekom",
                     L"APN=internet.telekom", L"OPERATOR=Telekom", L"[-CurRas-]"}),
              rig.FileText("QMRFlash/RasInfo.ini"));
    EXPECT_FALSE(rig.FileText("QMRFlash/RasInfo.ini.new"));
    EXPECT_FALSE(rig.FileText("QMRFlash/RasInfo.ini.old"));
    EXPECT_EQ(L"Current: Deutschland  Telekom", rig.Text(IDC_3G_CURLABEL));
    EXPECT_EQ(1, TestDialer::updates());

    // An empty value is stored empty, not as its key.
    rig.TapRow(IDC_3G_COUNTRYLIST, 0);
    rig.TapRow(IDC_3G_OPERATORLIST, 0);
    rig.TapOk();
    EXPECT_EQ(Lines({L"[CurRas]", L"COUNTRY=中国", L"PASSWORD=", L"USER=", L"APN=3gnet", L"PHONE=*99#",
                     L"OPERATOR=China Unicom", L"[-CurRas-]"}),
              rig.FileText("QMRFlash/RasInfo.ini"));
    EXPECT_EQ(2, TestDialer::updates());
}

TEST(NetWork, ok_without_an_operator_row_keeps_the_stored_connection_label_and_dialer_as_they_are) {
    for (int countryRow : {0, 1}) {
        SCOPED_TRACE(countryRow);
        NetRig rig;
        WriteTwoCountries(rig.device);
        const Texts stored = {L"[CurRas]", L"OPERATOR=Vodafone", L"COUNTRY=Deutschland", L"[-CurRas-]"};
        rig.WriteRasInfo(stored);
        TestDialer dialer;
        rig.Open();
        ASSERT_EQ(1, rig.Selected(IDC_3G_OPERATORLIST));

        // A country touch reloads the operators and leaves none chosen.
        rig.TapRow(IDC_3G_COUNTRYLIST, countryRow);
        ASSERT_EQ(-1, rig.Selected(IDC_3G_OPERATORLIST));
        rig.TapOk();

        EXPECT_EQ(Lines(stored), rig.FileText("QMRFlash/RasInfo.ini"));
        EXPECT_EQ(L"Current: Deutschland  Vodafone", rig.Text(IDC_3G_CURLABEL));
        EXPECT_EQ(0, TestDialer::updates());
    }
}

TEST(NetWork, a_list_report_without_a_row_changes_nothing) {
    NetRig rig;
    WriteTwoCountries(rig.device);
    rig.Open();
    ASSERT_EQ((Texts{L"China Unicom", L"China Telecom"}), rig.Rows(IDC_3G_OPERATORLIST));
    rig.Ctrl(IDC_3G_OPERATORLIST)->SendCtrlCmd(LISTCMD_SELECTITEM, 1, 0);
    // The country list's own selection moves, but only a touched row loads its operators.
    rig.Ctrl(IDC_3G_COUNTRYLIST)->SendCtrlCmd(LISTCMD_SELECTITEM, 1, 0);

    rig.page->DefWindowProcW(WM_LIST_SELECT, IDC_3G_COUNTRYLIST, -1);
    rig.page->DefWindowProcW(WM_LIST_SELECT, IDC_3G_OPERATORLIST, -1);

    EXPECT_EQ((Texts{L"China Unicom", L"China Telecom"}), rig.Rows(IDC_3G_OPERATORLIST));
    EXPECT_EQ(1, rig.Selected(IDC_3G_OPERATORLIST));
}

TEST(NetWork, shows_the_3g_state_the_common_parser_answers_and_reports) {
    for (int state : {1, 0}) {
        SCOPED_TRACE(state);
        NetRig rig;
        WriteTwoCountries(rig.device);
        SimUnit::Instance().SetIntSetting("comm.3g_state", state);
        rig.Open();
        EXPECT_EQ(state != 0 ? L"3G module ready" : L"No 3G module", rig.Text(IDC_3G_STATELABEL));
        // Asked for by the texts and by the opening page.
        EXPECT_EQ(2u, NetRig::StateRequests());
        EXPECT_EQ(L"OK", rig.Text(IDC_3G_OK));

        EXPECT_EQ(1, rig.page->WindowProc(WM_COMM_INFO, WPARAM_COMM_3GSTATE, state != 0 ? 0 : 7));
        EXPECT_EQ(state != 0 ? L"No 3G module" : L"3G module ready", rig.Text(IDC_3G_STATELABEL));
    }
}

TEST(NetWork, without_a_common_parser_nothing_is_asked_and_the_state_stays_blank) {
    NetRig rig;
    WriteTwoCountries(rig.device);
    rig.Open(false);
    EXPECT_EQ(0u, NetRig::StateRequests());
    EXPECT_EQ(L"", rig.Text(IDC_3G_STATELABEL));
    EXPECT_EQ((Texts{L"中国", L"Deutschland"}), rig.Rows(IDC_3G_COUNTRYLIST));
}

TEST(NetWork, uses_nandflash_without_qmrflash_and_with_neither_writes_nothing_but_still_notifies) {
    {
        NetRig rig(Layout::DeviceFile, Flash::NANDFlash);
        WriteTwoCountries(rig.device);
        rig.WriteRasInfo({L"[CurRas]", L"OPERATOR=China Telecom", L"[-CurRas-]"}, "NANDFlash");
        rig.Open();
        EXPECT_EQ(1, rig.Selected(IDC_3G_OPERATORLIST));
        EXPECT_EQ(L"Current: 中国  China Telecom", rig.Text(IDC_3G_CURLABEL));
        rig.TapRow(IDC_3G_OPERATORLIST, 0);
        rig.TapOk();
        EXPECT_EQ(Lines({L"[CurRas]", L"COUNTRY=中国", L"PASSWORD=", L"USER=", L"APN=3gnet", L"PHONE=*99#",
                         L"OPERATOR=China Unicom", L"[-CurRas-]"}),
                  rig.FileText("NANDFlash/RasInfo.ini"));
    }
    NetRig rig(Layout::DeviceFile, Flash::None);
    WriteTwoCountries(rig.device);
    TestDialer dialer;
    rig.Open();
    rig.TapRow(IDC_3G_OPERATORLIST, 1);
    rig.TapOk();
    EXPECT_FALSE(rig.FileText("QMRFlash/RasInfo.ini"));
    EXPECT_FALSE(rig.FileText("NANDFlash/RasInfo.ini"));
    EXPECT_EQ(L"Current:   ", rig.Text(IDC_3G_CURLABEL)); // nothing stored was read: both texts empty
    EXPECT_EQ(1, TestDialer::updates());
}

TEST(NetWork, without_the_layout_file_builds_the_fixed_lists_and_ok_and_no_labels) {
    NetRig rig(Layout::None);
    WriteTwoCountries(rig.device);
    TestDialer dialer;
    rig.Open();

    struct Fixed {
        UINT id;
        GUID type;
        RECT rect;
        std::vector<int> images;
    };
    const Fixed fixed[] = {
        {IDC_3G_OK, CTRLTYPE_BUTTON, {600, 308, 703, 374}, {34, 33}},
        {IDC_3G_COUNTRYLIST, CTRLTYPE_LIST, {20, 78, 250, 372}, {10000, 30, 29, 1000, 35}},
        {IDC_3G_OPERATORLIST, CTRLTYPE_LIST, {270, 78, 525, 372}, {10000, 32, 31, 1000, 35}},
    };
    ASSERT_EQ(3u, rig.ctrlHost.ctrls.size());
    for (const Fixed& f : fixed) {
        const stCtrlState* s = rig.State(f.id);
        ASSERT_NE(nullptr, s) << f.id;
        EXPECT_TRUE(IsEqualGUID(f.type, s->type)) << f.id;
        EXPECT_EQ(f.rect.left, s->rect.left) << f.id;
        EXPECT_EQ(f.rect.top, s->rect.top) << f.id;
        EXPECT_EQ(f.rect.right, s->rect.right) << f.id;
        EXPECT_EQ(f.rect.bottom, s->rect.bottom) << f.id;
        EXPECT_EQ(f.images, s->images) << f.id;
    }
    EXPECT_EQ(nullptr, rig.Ctrl(IDC_3G_STATELABEL));
    EXPECT_EQ(nullptr, rig.Ctrl(IDC_3G_CURLABEL));

    rig.TapRow(IDC_3G_OPERATORLIST, 1);
    rig.TapOk();
    EXPECT_EQ(Lines({L"[CurRas]", L"COUNTRY=中国", L"APN=ctnet", L"PHONE=#777", L"OPERATOR=China Telecom",
                     L"[-CurRas-]"}),
              rig.FileText("QMRFlash/RasInfo.ini"));
    EXPECT_EQ(1, TestDialer::updates());
}

TEST(NetWork, the_device_layout_keeps_every_control_beside_the_menu_below_the_head_band_without_overlaps) {
    NetRig rig;
    WriteTwoCountries(rig.device);
    rig.Open();
    const UINT ids[] = {IDC_3G_CURLABEL, IDC_3G_COUNTRYLIST, IDC_3G_OPERATORLIST, IDC_3G_STATELABEL,
                        IDC_3G_OK};
    for (UINT a : ids) {
        const stCtrlState* s = rig.State(a);
        ASSERT_NE(nullptr, s) << a;
        EXPECT_GE(s->rect.left, 200) << a;
        EXPECT_GE(s->rect.top, 52) << a; // the head band holds the title
        EXPECT_LE(s->rect.right, 800) << a;
        EXPECT_LE(s->rect.bottom, 480) << a;
        for (UINT b : ids) {
            RECT both;
            if (a != b) {
                EXPECT_FALSE(IntersectRect(&both, &s->rect, &rig.State(b)->rect)) << a << " overlaps " << b;
            }
        }
    }
    // The lists' row widths are the columns the page gives them.
    EXPECT_EQ(230, rig.State(IDC_3G_COUNTRYLIST)->rect.right - rig.State(IDC_3G_COUNTRYLIST)->rect.left);
    EXPECT_EQ(255, rig.State(IDC_3G_OPERATORLIST)->rect.right - rig.State(IDC_3G_OPERATORLIST)->rect.left);
}

// How often the page opened a file beside the host program, and how many of its bytes it read.
qmr::FileUse UseOf(const std::wstring& name) {
    return qmr::FileUseOf((L"\\Windows\\" + name).c_str());
}

TEST(NetWork, reads_a_big_catalogue_and_operator_file_once_per_visit_and_once_per_touch) {
    NetRig rig;
    // Near the readers' 1 MiB limit: 20,000 countries, and 9,000 operators for the first of them.
    const int countries = 20000, operators = 9000;
    std::vector<std::pair<std::wstring, std::wstring>> catalogue;
    for (int i = 0; i < countries; ++i)
        catalogue.emplace_back(L"C" + std::to_wstring(i), i == 0 ? L"Big.ini" : L"Small.ini");
    WriteCatalogue(rig.device, catalogue);
    std::vector<std::pair<int, Section>> big;
    for (int i = 0; i < operators; ++i)
        big.push_back({i, {L"OPERATOR=Op" + std::to_wstring(i), L"APN=apn" + std::to_wstring(i)}});
    WriteOperatorFile(rig.device, "Big.ini", big);
    WriteOperatorFile(rig.device, "Small.ini", {{0, {L"OPERATOR=Telekom", L"APN=internet"}}});
    const ULONGLONG bigBytes = rig.device.readFile("Windows/Big.ini")->size();
    const ULONGLONG catalogueBytes = rig.device.readFile("Windows/3GCountryInfo.ini")->size();
    ASSERT_LT(bigBytes, 1024u * 1024u);
    ASSERT_LT(catalogueBytes, 1024u * 1024u);
    rig.WriteRasInfo({L"[CurRas]", L"OPERATOR=Op8999", L"COUNTRY=C0", L"[-CurRas-]"});

    qmr::CountFileUse(true);
    rig.Open();
    ASSERT_EQ(static_cast<size_t>(countries), rig.Rows(IDC_3G_COUNTRYLIST).size());
    ASSERT_EQ(static_cast<size_t>(operators), rig.Rows(IDC_3G_OPERATORLIST).size());
    EXPECT_EQ(L"Op8999", rig.Rows(IDC_3G_OPERATORLIST).back());
    EXPECT_EQ(operators - 1, rig.Selected(IDC_3G_OPERATORLIST));
    EXPECT_EQ(1u, UseOf(L"3GCountryInfo.ini").opens);
    EXPECT_EQ(catalogueBytes, UseOf(L"3GCountryInfo.ini").bytesRead);
    EXPECT_EQ(1u, UseOf(L"Big.ini").opens);
    EXPECT_EQ(bigBytes, UseOf(L"Big.ini").bytesRead);
    EXPECT_EQ(1u, qmr::FileUseOf(L"\\QMRFlash\\RasInfo.ini").opens);

    // A touch on another country and back reads each operator file once.
    rig.TapRow(IDC_3G_COUNTRYLIST, 1);
    EXPECT_EQ((Texts{L"Telekom"}), rig.Rows(IDC_3G_OPERATORLIST));
    EXPECT_EQ(1u, UseOf(L"Small.ini").opens);
    rig.TapRow(IDC_3G_COUNTRYLIST, 0);
    EXPECT_EQ(static_cast<size_t>(operators), rig.Rows(IDC_3G_OPERATORLIST).size());
    EXPECT_EQ(2u, UseOf(L"Big.ini").opens);

    // OK on an operator reads its file once more and stores that operator.
    rig.TapRow(IDC_3G_OPERATORLIST, 0);
    rig.TapOk();
    EXPECT_EQ(3u, UseOf(L"Big.ini").opens);
    EXPECT_EQ(3 * bigBytes, UseOf(L"Big.ini").bytesRead);
    EXPECT_EQ(1u, UseOf(L"3GCountryInfo.ini").opens);
    EXPECT_EQ(Lines({L"[CurRas]", L"COUNTRY=C0", L"APN=apn0", L"OPERATOR=Op0", L"[-CurRas-]"}),
              rig.FileText("QMRFlash/RasInfo.ini"));
    qmr::CountFileUse(false);
}

TEST(FindStoredEntry, prefers_an_exact_name_then_the_first_that_begins_with_the_stored_text) {
    CStringArray names;
    for (const WCHAR* n : {L"Internet Plus", L"Internet", L"Int", L"Other"})
        names.Add(n);
    struct Case {
        const WCHAR* stored;
        int count;
        int found;
    };
    const Case cases[] = {{L"Internet", 4, 1}, {L"Int", 4, 2},    {L"Inter", 4, 0},    {L"", 4, 0},
                          {L"Int", 2, 0},      {L"Other", 3, -1}, {L"Nothing", 4, -1}, {L"Int", 9, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.found, FindStoredEntry(names, c.count, c.stored)) << c.stored << " in " << c.count;
}

} // namespace
