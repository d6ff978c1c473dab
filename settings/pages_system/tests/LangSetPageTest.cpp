// The language page with the real framework, the simulated unit's common parser and a host processor double.
#include "LangSetPageTestSupport.h"
#include "SettingHostStatics.h"
#include "PagesSystemTestSupport.h"

#include "CQMRLangSetPage.h"
#include "SettingHostSupport.h"

#include <QMRCtrlState.h>

#include "qmr/window.h"
#include "qmr/testing/CtrlCentre.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using langtest::Names;
using qmr::unit::CallRecord;
using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;

namespace {

// Drives the language page with direct commands and simulated time, then checks its controls, the
// processor double and the calls the simulated unit recorded. LangRig owns the device, the doubles
// and the page; its Start hands the interfaces in, runs InitPage and clears the call record, so a
// test must call it before sending commands. LangPage re-exports inherited members so that tests
// can read them. The processor pointer and the unit are shared static state, which is why the rig
// clears up in a fixed order. A last test runs the plug-in inside a host instead of this rig.
class LangPage : public CQMRLangSetPage {
public:
    using CQMRLangSetPage::m_arCountryNames;
    using CQMRLangSetPage::m_nLangTimer;
    using CQMRLangSetPage::m_nSelLang;
    using CQMRLangSetPage::m_nShowBtnsIdx;
};

using RowTexts = std::vector<std::pair<UINT, std::wstring>>;

// The host's part for one page: processor (kind 255 static), loader, common parser, and the hand-ins in the
// container's order followed by InitPage.
class LangRig {
public:
    // current is a position in the list and must be below languages, as it is not checked. A
    // negative value leaves the processor's current name as it was constructed, which stands for a
    // name that is not in the list.
    LangRig(int languages, int current) {
        processor.languages = Names(languages);
        // Flag names match languages by position, Flag0 for L0. A test may shorten this list
        // before Start.
        for (int i = 0; i < languages; ++i)
            processor.flagKeys.push_back(L"Flag" + std::to_wstring(i));
        if (current >= 0)
            processor.currentLanguage = processor.languages[static_cast<size_t>(current)];
        loader.offersSkinIndex = true; // the flags' image indexes
        // The rig holds this reference itself and gives it back in the destructor, apart from
        // those the page takes.
        comm = settingtest::MakeCommParser();
    }
    ~LangRig() {
        // The page goes first, while the parser, loader and processor it was handed still exist.
        // Only then does the rig drop its own parser reference and reset the host's statics.
        page.reset();
        if (comm != nullptr)
            comm->Release();
        settingtest::ForgetSettingHost();
    }
    void Start(bool withProcessor = true, bool withComm = true) {
        // The processor is handed over through a static of the base class, so it is set, or
        // cleared, before the page is made.
        CQMRSettingBase::m_spProcessor = withProcessor ? &processor : nullptr;
        page = std::make_unique<LangPage>();
        page->AddInterfacePointer(&loader, QMR_IFKIND_IMAGELOADER);
        // Without a parser the hand-in still happens, with a null pointer.
        page->AddInterfacePointer(withComm ? comm : nullptr, QMR_IFKIND_COMMPARSER);
        page->InitPage();
        // Drops what InitPage itself sent, so that later counts cover the test's own actions.
        SimUnit::Instance().ClearCalls();
    }
    const stCtrlState* State(UINT id) const {
        // Null means that the page has no such control, which tests tell apart from a control that
        // is there but hidden.
        IQMRCtrlBase* ctrl = page->GetCtrlById(static_cast<int>(id));
        return ctrl == nullptr ? nullptr : ctrl->GetCtrlState();
    }
    RowTexts VisibleRows() const {
        RowTexts rows;
        // The six row buttons have consecutive ids from top to bottom. A missing row is left out
        // just like a hidden one.
        for (UINT id = 1884; id <= 1889; ++id)
            if (const stCtrlState* s = State(id); s != nullptr && s->visible)
                rows.emplace_back(id, s->text);
        return rows;
    }
    // Visible rows that are disabled: the row of the language last chosen.
    std::vector<UINT> DisabledRows() const {
        std::vector<UINT> ids;
        for (UINT id = 1884; id <= 1889; ++id)
            if (const stCtrlState* s = State(id); s != nullptr && s->visible && !s->enabled)
                ids.push_back(id);
        return ids;
    }
    bool Visible(UINT id) const {
        // A control that does not exist counts as not visible, so this also serves for a page
        // without arrows.
        const stCtrlState* s = State(id);
        return s != nullptr && s->visible;
    }
    // Goes straight to the page by id, without a position on the screen, so a test can also press
    // hidden rows and ids that have no control.
    void Command(UINT id) { page->DefWindowProcW(WM_COMMAND, id, 0); }
    // (position, position) of every COMM_CMD_LANGUAGE sent.
    std::vector<std::pair<int64_t, int64_t>> LanguageSends() const {
        std::vector<std::pair<int64_t, int64_t>> sends;
        for (const CallRecord& call : settingtest::CallsOf(Server::Comm, L"SendCommand"))
            if (call.args.size() == 3 && call.args[0] == COMM_CMD_LANGUAGE)
                sends.emplace_back(call.args[1], call.args[2]);
        return sends;
    }

    settingtest::SettingDevice device;
    qmr::testing::StubProcessor processor;
    settingtest::TestImageLoader loader;
    IQMRCommParser* comm = nullptr;
    // Declared last, so the page is destroyed before the other members even without the explicit
    // reset.
    std::unique_ptr<LangPage> page;
};

// Turns literals into the same type that VisibleRows returns, so a failed comparison shows ids and
// texts side by side.
RowTexts Rows(std::initializer_list<std::pair<UINT, const wchar_t*>> rows) {
    RowTexts out;
    for (const auto& r : rows)
        out.emplace_back(r.first, r.second);
    return out;
}

// languages and current go to LangRig as they are; rows, disabled and arrows are what the page
// must then show. arrows stands for both arrow buttons.
struct LayoutCase {
    const char* name;
    int languages;
    int current;
    RowTexts rows;
    std::vector<UINT> disabled;
    bool arrows;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LangPageLayout : public ::testing::TestWithParam<LayoutCase> {};

// Up to six languages take the six rows from 1884. Beyond that the page shows four at a time in
// 1885 to 1888 and opens on page current / 4. With ten languages and current 9 that is page 2,
// which starts at L8, so L9 is in the second row, 1886.
TEST_P(LangPageLayout, shows_the_row_page_of_the_current_language_and_disables_its_row) {
    const LayoutCase& c = GetParam();
    LangRig rig(c.languages, c.current);
    rig.Start();

    EXPECT_EQ(c.rows, rig.VisibleRows());
    EXPECT_EQ(c.disabled, rig.DisabledRows());
    EXPECT_EQ(c.arrows, rig.Visible(1651));
    EXPECT_EQ(c.arrows, rig.Visible(1652));
    for (const auto& [id, text] : rig.VisibleRows()) {
        const stCtrlState* s = rig.State(id);
        const int row = static_cast<int>(id) - 1884;
        // Rows are 57 high and follow each other without a gap: row 2 runs from 61 + 114 = 175 to
        // 118 + 114 = 232.
        EXPECT_EQ(61 + 57 * row, s->textRect.top) << id;
        EXPECT_EQ(118 + 57 * row, s->textRect.bottom) << id;
        EXPECT_EQ(0xFF8000u, s->colors.at(3)) << id;
    }
    // One flag button per language, disabled and without area.
    for (int j = 0; j < c.languages; ++j) {
        const stCtrlState* flag = rig.State(1655 + static_cast<UINT>(j));
        // Stops here if the button is missing, because the next lines read through the pointer.
        ASSERT_NE(nullptr, flag) << j;
        EXPECT_FALSE(flag->enabled);
        EXPECT_EQ(0, flag->rect.right - flag->rect.left);
    }
    // The id after the last flag must have no control; with six languages that is 1661.
    EXPECT_EQ(nullptr, rig.State(1655 + static_cast<UINT>(c.languages)));
    // Comparing the whole list also proves that the command went out once and that no other was
    // sent during the start.
    EXPECT_EQ(std::vector<UINT>{1003}, rig.processor.processorCmds);
}

// Six and seven languages lie on either side of the change from full rows to arrows. The last case
// has no match for the current name and falls back to position 0, so the first row is the disabled
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LangPageLayout,
    ::testing::Values(
        LayoutCase{
            "six_languages_fill_all_rows",
            6,
            2,
            Rows({{1884, L"L0"}, {1885, L"L1"}, {1886, L"L2"}, {1887, L"L3"}, {1888, L"L4"}, {1889, L"L5"}}),
            {1886},
            false},
        LayoutCase{"seven_languages_leave_the_outer_rows_to_the_arrows",
                   7,
                   0,
                   Rows({{1885, L"L0"}, {1886, L"L1"}, {1887, L"L2"}, {1888, L"L3"}}),
                   {1885},
                   true},
        LayoutCase{"ten_languages_open_on_the_page_of_language_nine",
                   10,
                   9,
                   Rows({{1885, L"L8"}, {1886, L"L9"}}),
                   {1886},
                   true},
        LayoutCase{"a_current_name_not_in_the_list_opens_on_the_first_page",
                   3,
                   -1,
                   Rows({{1884, L"L0"}, {1885, L"L1"}, {1886, L"L2"}}),
                   {1884},
                   false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(LangPage, arrows_page_through_four_languages_at_a_time_and_stop_at_either_end) {
    LangRig seven(7, 0);
    seven.Start();
    seven.Command(1652);
    EXPECT_EQ(Rows({{1885, L"L4"}, {1886, L"L5"}, {1887, L"L6"}}), seven.VisibleRows());
    seven.Command(1652); // (7 - 1) / 4 = 1: already the last page
    EXPECT_EQ(Rows({{1885, L"L4"}, {1886, L"L5"}, {1887, L"L6"}}), seven.VisibleRows());
    EXPECT_TRUE(seven.DisabledRows().empty()); // the current language is on the other page
    seven.Command(1651);
    EXPECT_EQ(Rows({{1885, L"L0"}, {1886, L"L1"}, {1887, L"L2"}, {1888, L"L3"}}), seven.VisibleRows());

    LangRig ten(10, 9);
    ten.Start();
    // The page opened on 9 / 4 = 2; two steps back reach page 0, and a third must stay there.
    ten.Command(1651);
    EXPECT_EQ(Rows({{1885, L"L4"}, {1886, L"L5"}, {1887, L"L6"}, {1888, L"L7"}}), ten.VisibleRows());
    ten.Command(1651);
    EXPECT_EQ(Rows({{1885, L"L0"}, {1886, L"L1"}, {1887, L"L2"}, {1888, L"L3"}}), ten.VisibleRows());
    ten.Command(1651);
    EXPECT_EQ(Rows({{1885, L"L0"}, {1886, L"L1"}, {1887, L"L2"}, {1888, L"L3"}}), ten.VisibleRows());

    LangRig six(6, 0);
    six.Start();
    // Six languages show no arrows, yet (6 - 1) / 4 = 1 would allow a second page. The command
    // must therefore be ignored, or the rows would change.
    six.Command(1652);
    EXPECT_EQ(6u, six.VisibleRows().size());
    EXPECT_EQ(L"L0", six.VisibleRows().front().second);
}

// The first choice would be due at 1000 ms. The second one at 600 ms restarts the wait, so the
// switch is due at 1600 ms: nothing has happened at 1599, and one more millisecond brings L3.
TEST(LangPage, two_choices_within_a_second_switch_once_to_the_second) {
    LangRig rig(6, 0);
    langtest::WriteCountryFile(rig.device, Names(6));
    rig.Start();

    rig.Command(1885); // L1
    EXPECT_EQ(std::vector<UINT>{1885}, rig.DisabledRows());
    qmr::RunFor(600);
    rig.Command(1887); // L3, restarting the second
    EXPECT_EQ(std::vector<UINT>{1887}, rig.DisabledRows());
    qmr::RunFor(999);
    EXPECT_TRUE(rig.processor.languageChanges.empty());
    EXPECT_TRUE(rig.LanguageSends().empty());

    qmr::RunFor(1);
    EXPECT_EQ(std::vector<std::wstring>{L"L3"}, rig.processor.languageChanges);
    // L3 is at position 3 in the country file, and the position is sent in both arguments.
    EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{3, 3}}), rig.LanguageSends());
    EXPECT_EQ(3, SimUnit::Instance().IntSetting("comm.language"));
    EXPECT_EQ(0u, rig.page->m_nLangTimer);

    // The timer must end after one shot; a repeating one would add further changes in these five
    // seconds.
    qmr::RunFor(5000);
    EXPECT_EQ(1u, rig.processor.languageChanges.size());
}

TEST(LangPage, rows_without_a_language_choose_nothing) {
    LangRig rig(7, 0);
    rig.Start();
    // With arrows the outer rows are hidden; a press on them must not pick a language of another page.
    rig.Command(1652); // page 1: L4-L6 in 1885-1887
    for (UINT id : {1884u, 1888u, 1889u})
        rig.Command(id);
    // Twice the delay, so a choice wrongly started by one of these presses would have been applied
    // by now.
    qmr::RunFor(2000);
    EXPECT_TRUE(rig.processor.languageChanges.empty());

    // Row 1886 is the second row of page 1, so position 4 + 1 = 5. It shows that the ignored
    // presses left the page working.
    rig.Command(1886); // L5
    qmr::RunFor(1000);
    EXPECT_EQ(std::vector<std::wstring>{L"L5"}, rig.processor.languageChanges);
}

// sends holds the expected positions in the country file, in file order, each given twice as
// LanguageSends reports them.
struct MatchCase {
    const char* name;
    std::vector<std::wstring> countries; // empty: no file
    std::vector<std::pair<int64_t, int64_t>> sends;
};

// The position comes from the country file and not from the processor's list. L2 is language 2
// there, but in the first case the file has it second, so 1 is sent. The processor's language
// changes in every case, even when there is nothing to send.
TEST(LangPage, the_unit_is_told_every_position_of_the_new_language_in_the_country_file) {
    const MatchCase cases[] = {
        {"listed_once", {L"L1", L"L2", L"L0"}, {{1, 1}}},
        {"listed_twice", {L"L2", L"L0", L"L2"}, {{0, 0}, {2, 2}}},
        {"not_listed", {L"L0", L"L1"}, {}},
        {"no_file", {}, {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        LangRig rig(3, 0);
        // Written before Start, because the names are expected in m_arCountryNames as soon as the
        // page is initialised.
        if (!c.countries.empty())
            langtest::WriteCountryFile(rig.device, c.countries);
        rig.Start();
        EXPECT_EQ(c.countries.size(), static_cast<size_t>(rig.page->m_arCountryNames.GetSize()));
        rig.Command(1886); // L2
        qmr::RunFor(1000);
        EXPECT_EQ(std::vector<std::wstring>{L"L2"}, rig.processor.languageChanges);
        EXPECT_EQ(c.sends, rig.LanguageSends());
    }
}

TEST(LangPage, without_a_common_parser_the_language_still_changes_but_nothing_is_sent) {
    LangRig rig(3, 0);
    // The file lists every language, so a missing command can only be due to the missing parser
    // and not to a name without a match.
    langtest::WriteCountryFile(rig.device, Names(3));
    rig.Start(true, false);
    rig.Command(1885);
    qmr::RunFor(1000);
    EXPECT_EQ(std::vector<std::wstring>{L"L1"}, rig.processor.languageChanges);
    EXPECT_TRUE(settingtest::CallsOf(Server::Comm, L"SendCommand").empty());
}

TEST(LangPage, without_a_processor_there_are_no_rows_and_a_choice_applies_nothing) {
    LangRig rig(3, 0);
    rig.Start(false);
    EXPECT_TRUE(rig.VisibleRows().empty());
    EXPECT_EQ(nullptr, rig.State(1655));
    EXPECT_FALSE(rig.Visible(1651));
    rig.Command(1655); // a flag id arrives anyway
    qmr::RunFor(1000);
    EXPECT_TRUE(rig.LanguageSends().empty());
    EXPECT_EQ(0u, rig.page->m_nLangTimer);
}

// The reported number decides only whether there is something new; which page is shown follows
// from the processor's current name. Value 5 therefore brings up the page of L9, 9 / 4 = 2.
TEST(LangPage, a_language_report_shows_the_page_of_the_processors_language_once_per_new_value) {
    LangRig rig(10, 0);
    rig.Start();
    rig.processor.currentLanguage = L"L9";
    SimUnit::Instance().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_LANGUAGE, 5));
    EXPECT_EQ(Rows({{1885, L"L8"}, {1886, L"L9"}}), rig.VisibleRows());
    EXPECT_TRUE(rig.DisabledRows().empty()); // the row stays on the language chosen on the page (L0)
    EXPECT_EQ(0, rig.page->m_nSelLang);

    // The same value again changes nothing, even when the processor's language moved meanwhile.
    rig.processor.currentLanguage = L"L1";
    SimUnit::Instance().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_LANGUAGE, 5));
    EXPECT_EQ(Rows({{1885, L"L8"}, {1886, L"L9"}}), rig.VisibleRows());

    SimUnit::Instance().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_LANGUAGE, 1));
    EXPECT_EQ(Rows({{1885, L"L0"}, {1886, L"L1"}, {1887, L"L2"}, {1888, L"L3"}}), rig.VisibleRows());
    // The processor is now on L1, but L0 in row 1885 stays disabled, as it is still the page's own
    // selection.
    EXPECT_EQ(std::vector<UINT>{1885}, rig.DisabledRows());
}

TEST(LangPage, flag_buttons_carry_the_skin_index_of_their_image_name) {
    LangRig rig(3, 0);
    rig.loader.skinImages = {{L"Flag0", 4}, {L"Flag2", 7}};
    // Flag2 keeps its entry in the skin although its name is gone, so a 7 on the third button
    // would betray a name taken from elsewhere.
    rig.processor.flagKeys.pop_back(); // the processor gives fewer flag names than languages
    rig.Start();
    EXPECT_EQ((std::vector<int>{4, 4}), rig.State(1655)->images);
    EXPECT_EQ((std::vector<int>{-1, -1}), rig.State(1656)->images);
    EXPECT_EQ((std::vector<int>{-1, -1}), rig.State(1657)->images); // no name: not looked up as another's
    ASSERT_FALSE(rig.loader.skinIndexPaths.empty());
    EXPECT_EQ(L"\\Windows\\guoqi.QSkin", rig.loader.skinIndexPaths.front());
    EXPECT_EQ(L"\\Windows\\guoqi.QSkin", rig.State(1655)->skinPath);

    LangRig bare(2, 0);
    // Flag0 still has an image here, but a loader that offers no index lookup must leave the flag
    // at -1.
    bare.loader.offersSkinIndex = false;
    bare.loader.skinImages = {{L"Flag0", 4}};
    bare.Start();
    EXPECT_EQ((std::vector<int>{-1, -1}), bare.State(1655)->images);
}

TEST(LangPage, only_the_first_fifty_languages_are_offered) {
    LangRig rig(53, 52);
    rig.Start();
    // The fiftieth flag has id 1655 + 49 = 1704, and the next id must be absent.
    EXPECT_NE(nullptr, rig.State(1704));
    EXPECT_EQ(nullptr, rig.State(1705));
    // The current language is beyond the offer: the page opens on the first row page.
    EXPECT_EQ(Rows({{1885, L"L0"}, {1886, L"L1"}, {1887, L"L2"}, {1888, L"L3"}}), rig.VisibleRows());
    // Fifty languages end on page (50 - 1) / 4 = 12, so twelve steps from page 0 reach L48 and
    // L49, and the thirteenth must change nothing.
    for (int i = 0; i < 12; ++i)
        rig.Command(1652);
    EXPECT_EQ(Rows({{1885, L"L48"}, {1886, L"L49"}}), rig.VisibleRows());
    rig.Command(1652);
    EXPECT_EQ(Rows({{1885, L"L48"}, {1886, L"L49"}}), rig.VisibleRows());
}

TEST(LangPage, destruction_drops_a_pending_choice_and_undoes_every_registration) {
    LangRig rig(3, 0);
    langtest::WriteCountryFile(rig.device, Names(3));
    const ULONG loaderRefs = rig.loader.refs;
    // AddRef returns the count with the new reference, so one less is the count before it; the
    // Release that follows takes the extra one back.
    const ULONG commRefs = rig.comm->AddRef() - 1;
    rig.comm->Release();
    rig.Start();
    EXPECT_EQ(rig.page.get(), CQMRLangSetPage::m_pLangSetPage);
    EXPECT_GT(rig.loader.refs, loaderRefs);
    rig.Command(1886);
    // Makes sure that a choice is really pending; otherwise the later check for no change would
    // prove nothing.
    ASSERT_NE(0u, rig.page->m_nLangTimer);

    rig.page->ClosePage();
    rig.page.reset();
    EXPECT_EQ(nullptr, CQMRLangSetPage::m_pLangSetPage);
    EXPECT_EQ(loaderRefs, rig.loader.refs);
    EXPECT_EQ(commRefs, rig.comm->AddRef() - 1);
    rig.comm->Release();

    qmr::RunFor(2000);
    EXPECT_TRUE(rig.processor.languageChanges.empty());
    // A report after the page is gone reaches no one (ASan would see a call into the freed page).
    qmr::debuglog::Clear();
    // The log was cleared just before, so an entry found now could only come from this report.
    SimUnit::Instance().Inject(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_LANGUAGE, 2));
    EXPECT_FALSE(qmr::debuglog::Contains(L"MoveLangBtns"));
}

TEST(LangPage, showing_and_hiding_both_set_the_title) {
    LangRig rig(2, 0);
    systempagetest::InstallAssembledFiles(rig.device, {"SettingLang.lng"});
    rig.Start();
    rig.page->ShowPage(1);
    EXPECT_STREQ(L"Settings", rig.page->GetTitleText());
    // Blanks the title so that the second check passes only if ClosePage sets it again.
    rig.page->SetTitleText(L"");
    EXPECT_EQ(0, rig.page->ClosePage());
    EXPECT_STREQ(L"Settings", rig.page->GetTitleText());
}

// The plug-in in the host: the real processor's languages and the default device's country file.
TEST(LangPageInHost, a_touched_row_switches_the_shell_language_and_tells_the_unit_its_position) {
    settingtest::SettingHost rig(QMR_OPTIONDECK_DLL);
    systempagetest::InstallAssembledFiles(rig.device, {"CountryName.lng"});
    ASSERT_TRUE(rig.Load()) << rig.error;
    ASSERT_TRUE(rig.host.Switch(8, rig.error)) << rig.error;
    rig.host.Turn();

    IQMRCtrlBase* chinese = rig.host.ShownCtrl(1885);
    // Row 1885 is the second of the rows without arrows, position 1, which is also the number the
    // unit ends up with.
    ASSERT_NE(nullptr, chinese);
    EXPECT_EQ(L"Chinese", chinese->GetCtrlState()->text);
    EXPECT_EQ(nullptr, rig.host.ShownCtrl(1886)); // the shell offers the two languages with every text
    SimUnit::Instance().ClearCalls();
    rig.Tap(qmr::testing::CtrlCentre(chinese));
    EXPECT_FALSE(chinese->GetCtrlState()->enabled);

    // Lets the page's one-second delay run out; until then the choice has only disabled the row.
    ASSERT_TRUE(rig.host.Wait(1000));
    CStringArray scratch;
    WCHAR name[256] = {};
    ASSERT_EQ(S_OK, rig.host.Processor()->GetCurLanguage(scratch, name));
    EXPECT_STREQ(L"Chinese", name);
    EXPECT_EQ(1, SimUnit::Instance().IntSetting("comm.language"));
    EXPECT_EQ(1u, settingtest::CallsOf(Server::Comm, L"SendCommand").size());
}

} // namespace
