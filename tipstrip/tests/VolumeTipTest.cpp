// The volume and sound tips: their modes, ranges and the audio parser's reports.
#include "TipTestSupport.h"
#include <QMRCtrlState.h>
#include <qmr/frame/ctrl/SliderState.h>

using qmr::unit::Report;
using qmr::unit::Server;
using qmr::unit::SimUnit;
using tiptest::RefreshWindow;

namespace {

// Stands in for the audio and comm servers: each helper packs its arguments into a report and
// injects it through the shared SimUnit, so a test drives the tips with the same message ids and
// record types the reports carry.
class VolumeTips : public tiptest::TipFixture {
protected:
    void Audio(UINT item, LPARAM value) {
        SimUnit::Instance().Inject(Server::Audio, Report::Value(WM_AUDIO_INFO, item, value));
    }
    // Packs the maxima by byte position: items goes to bits 8-15 of dwMaxima and volume to bits
    // 16-23, so (40, 14, 0) gives 0x00280E00. Every other field stays zero.
    void Capabilities(BYTE volume, BYTE items, BYTE item3) {
        STAUDIOATBU record = {};
        record.dwMaxima = static_cast<DWORD>(items) << 8 | static_cast<DWORD>(volume) << 16;
        record.dwSeat = static_cast<DWORD>(item3) << 8;
        SimUnit::Instance().Inject(Server::Audio, Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, record));
    }
    void VolumeRange(BYTE top) {
        // Only the last byte is set; the slider minimum of 0 and maximum of 40 checked below
        // follow a record of {0, 0, 0, 40}.
        stCommVolumeRange range = {{0, 0, 0, top}};
        SimUnit::Instance().Inject(Server::Comm,
                                   Report::RecordOf(WM_COMM_INFO, WPARAM_COMM_VOLUMERANGE, range));
    }
};

} // namespace

TEST_F(VolumeTips, the_volume_range_comes_from_whichever_source_reported_last) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    Capabilities(35, 0, 0);
    Audio(AUDIO_ITEM_VOLUME, 20);
    EXPECT_EQ(35, State(4888).Of<stSliderState>().max);
    EXPECT_EQ(20, State(4888).Of<stSliderState>().value);
    EXPECT_EQ(L"20", State(4880).text);

    VolumeRange(40);
    // Cleared after the range report, so the count of 1 below covers the volume report alone.
    RefreshWindow::Reset();
    Audio(AUDIO_ITEM_VOLUME, 38);
    EXPECT_EQ(0, State(4888).Of<stSliderState>().min);
    EXPECT_EQ(40, State(4888).Of<stSliderState>().max);
    EXPECT_EQ(38, State(4888).Of<stSliderState>().value);
    EXPECT_EQ(1, RefreshWindow::Count());

    // The audio source reports again after the comm range, so its 30 must replace 40 even though
    // it is lower.
    Capabilities(30, 0, 0);
    Audio(AUDIO_ITEM_VOLUME, 38);
    EXPECT_EQ(30, State(4888).Of<stSliderState>().max);
}

TEST_F(VolumeTips, a_report_for_a_tip_no_slot_shows_changes_nothing_and_asks_no_redraw) {
    MakePage();
    Command({1, 0, 0}, {14, 0, 0}); // the sound-effect tip, not the volume tip
    // Taken before the reports, because the tip may already show text of its own; the test
    // compares against that instead of a fixed string.
    const std::wstring line = State(4891).text;
    RefreshWindow::Reset();
    Audio(AUDIO_ITEM_VOLUME, 9);
    Audio(0, 4);
    EXPECT_EQ(0, RefreshWindow::Count());
    EXPECT_EQ(line, State(4891).text);
    EXPECT_EQ(L"", State(4880).text);
}

TEST_F(VolumeTips, reports_follow_the_tip_the_controls_show_now_after_a_move) {
    MakePage();
    Command({1, 0, 0}, {1, 0, 0});
    Command({1, 1, 0}, {1, 4, 0}); // the same controls become the item 0 tip in slot 1
    // The two maxima differ on purpose: a slider maximum of 14 proves that the item 0 range is in
    // use, where 40 would mean the volume range.
    Capabilities(40, 14, 0);
    const std::wstring number = State(4880).text;
    RefreshWindow::Reset();
    Audio(AUDIO_ITEM_VOLUME, 33); // slot 0 still names kind 1, but nothing shows it
    EXPECT_EQ(number, State(4880).text);
    EXPECT_EQ(0, RefreshWindow::Count());
    Audio(0, 9);
    EXPECT_EQ(L"9", State(4891).text);
    EXPECT_EQ(14, State(4888).Of<stSliderState>().max);
    EXPECT_EQ(9, State(4888).Of<stSliderState>().value);
    EXPECT_EQ(1, RefreshWindow::Count());
}

TEST_F(VolumeTips, each_value_tip_mode_shows_its_caption_and_number_label) {
    MakePage();
    struct Case {
        int kind;
        int image;
        const wchar_t* caption;
        bool lineShown;
    } cases[] = {
        {1, 62, L"", false},
        {16, 56, L"", false},
        {15, 29, L"", false},
        {4, IMAGE_INDEX_NONE, L"Bass", true},
        {7, IMAGE_INDEX_NONE, L"Loudness", true},
    };
    // The cases share one page, so each command must also undo the previous mode: going from kind
    // 15 to 4 has to hide the number label and show the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Command({1, 0, 0}, {c.kind, 0, 0});
        // Stops the test here if there is no image, since the next line indexes element 0.
        ASSERT_FALSE(State(4890).images.empty());
        EXPECT_EQ(c.image, State(4890).images[0]);
        EXPECT_EQ(c.caption, State(4890).text);
        EXPECT_EQ(c.lineShown, State(4891).visible);
        EXPECT_EQ(!c.lineShown, State(4880).visible);
        EXPECT_FALSE(State(4890).enabled);
        EXPECT_TRUE(State(4888).visible);
    }
}

TEST_F(VolumeTips, sound_tips_show_their_line_from_the_audio_texts) {
    MakePage();
    struct Case {
        int kind;
        UINT item;
        LPARAM value;
        const wchar_t* line;
    } cases[] = {
        {8, AUDIO_ITEM_SEATROW, 3, L"Row:3"},
        {9, AUDIO_ITEM_SEATCOLUMN, 11, L"Column:11"},
        {14, AUDIO_ITEM_PRESET, 2, L"Pop"},
        {14, AUDIO_ITEM_PRESET, 6, L"Pop"}, // outside 0-5: the line stays
    };
    // Order matters: the last case expects the "Pop" left by the one before it, and a preset of 6
    // still asks for one redraw.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " value " + std::to_string(c.value));
        Command({1, 0, 0}, {c.kind, 0, 0});
        // Drops any redraws the command asked for, leaving only those of the report.
        RefreshWindow::Reset();
        Audio(c.item, c.value);
        EXPECT_EQ(c.line, State(4891).text);
        EXPECT_EQ(1, RefreshWindow::Count());
        // The text-line tip: the line across the tip, no number, slider or check box.
        EXPECT_TRUE(State(4891).visible);
        EXPECT_FALSE(State(4880).visible);
        EXPECT_FALSE(State(4888).visible);
        EXPECT_FALSE(State(4889).visible);
    }
}
