// Each control type's look on a tiny frame: which image a state shows, where text, thumbs and rows go.
#include "RenderTestSupport.h"
#include <qmr/frame/ctrl/ListState.h>
#include <qmr/frame/ctrl/SliderState.h>

#include "qmr/render/DrawText.h"
#include "qmr/render/Fonts.h"
#include "qmr/render/RenderImage.h"

#include "paint/Theme.h"

#include <QMRListItemData.h>
#include <qmr/debuglog.h>

using namespace rendertest;
using qmr::render::Renderer;

namespace {

// Skin "T.QSkin": image i is a 20x10 block of colour kColors[i]; image 8 is a 4x10 thumb.
const uint32_t kColors[] = {0x102030, 0x00FF00, 0x0000FF, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
// Differs from every entry of kColors, so one pixel is enough to tell the thumb from a track, a
// fill or a row.
constexpr uint32_t kThumb = 0xFFFFFF;

// The order of the pushes fixes the image indices the tests pass to Make: the eight colours become
// 0 to 7 and the thumb, pushed last, becomes 8. A colour added to kColors would move the thumb to
// 9 and break the tests that name 8.
void WriteTestSkin(const qmr::testing::TempDevice& device) {
    std::vector<SolidImage> images;
    for (uint32_t c : kColors)
        images.push_back({20, 10, c});
    images.push_back({4, 10, kThumb});
    WriteSkin(device, "T.QSkin", images);
}

LOGFONTW Tahoma(LONG height, LONG weight = 400) {
    LOGFONTW f = {};
    f.lfHeight = height;
    f.lfWeight = weight;
    wcscpy(f.lfFaceName, L"Tahoma");
    return f;
}

} // namespace

// The two buttons differ in their fourth slot alone, so the disabled case shows image 3 on one and
// falls back to image 0 on the other.
TEST(ControlDraw, a_button_shows_the_image_of_its_state_and_a_missing_disabled_image_falls_back_to_normal) {
    Scene scene;
    WriteTestSkin(scene.device);
    IQMRCtrlBase* full = scene.Make(CTRLTYPE_BUTTON, 1, {0, 0, 20, 10}, {0, 1, 2, 3});
    IQMRCtrlBase* none = scene.Make(CTRLTYPE_BUTTON, 2, {20, 0, 40, 10}, {0, 1, 2, IMAGE_INDEX_NONE});
    Renderer r(40, 10);
    struct Case {
        const char* what;
        bool enabled;
        bool pressed;
        uint32_t full, none;
    } cases[] = {
        {"normal", true, false, kColors[0], kColors[0]},
        {"pressed", true, true, kColors[1], kColors[1]},
        {"disabled", false, false, kColors[3], kColors[0]},
    };
    for (const Case& c : cases) {
        for (IQMRCtrlBase* b : {full, none}) {
            // Each case enables the button before its touch and sets the wanted state last. The
            // touch up of the disabled case thereby ends the press left by the case before it
            // while the button is still enabled.
            b->EnableCtrl(TRUE);
            RECT rect;
            b->GetCtrlRect(&rect);
            // Five pixels into each button, which gives (5, 5) and (25, 5), the same two pixels
            // sampled after the update.
            POINT pt = {rect.left + 5, 5};
            if (c.pressed)
                b->OnTouchDown(pt);
            else
                b->OnTouchUp({-100, -100});
            b->EnableCtrl(c.enabled ? TRUE : FALSE);
        }
        r.Update(scene.layers);
        EXPECT_EQ(r.Pixel(5, 5), c.full) << c.what;
        EXPECT_EQ(r.Pixel(25, 5), c.none) << c.what;
    }
}

// A disabled button's text is dimmed, not the accent that marks a chosen one, unless the page gives it
// colours: its disabled colour (the fourth), else its first as for every state.
TEST(ControlDraw, a_disabled_buttons_text_is_dimmed_unless_the_page_colours_it) {
    // Pixel gives 0xRRGGBB while a COLORREF holds 0xBBGGRR, so theme and control colours are
    // swapped before comparing: textDim, 0x7A736C, becomes 0x6C737A.
    auto rgb = [](COLORREF c) {
        return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
               GetBValue(c);
    };
    // Pure green reads the same in both byte orders, and it is neither the dim nor the accent
    // colour of the theme.
    const COLORREF own = 0x00FF00;
    struct Case {
        const char* what;
        std::vector<COLORREF> colors;
        uint32_t text;
    } cases[] = {
        {"no colours", {}, rgb(qmr::render::kTheme.textDim)},
        {"normal and pressed colours", {0xC0C0C0, 0xFFFFFF}, rgb(0xC0C0C0)},
        {"a disabled colour", {0xE0E0E0, 0xFFFFFF, 0xE0E0E0, own}, rgb(own)},
    };
    for (const Case& c : cases) {
        Scene scene;
        IQMRCtrlBase* b = scene.Make(CTRLTYPE_BUTTON, 1, {0, 0, 200, 40}, {}, L"");
        LOGFONTW font = Tahoma(22);
        b->SetCtrlFont(1, &font);
        // SetCtrlColors takes a count and then that many separate colours, so each list size needs
        // its own call. The empty list makes no call, which leaves the button without colours of
        // its own.
        if (c.colors.size() == 2)
            b->SetCtrlColors(2, c.colors[0], c.colors[1]);
        else if (c.colors.size() == 4)
            b->SetCtrlColors(4, c.colors[0], c.colors[1], c.colors[2], c.colors[3]);
        b->SetText(L"Connect");
        b->EnableCtrl(FALSE);
        Renderer r(200, 40);
        r.Update(scene.layers);
        int text = 0, accent = 0;
        // The scan keeps 8 rows and 10 columns away from the button's edges. Just exact matches
        // count, so antialiased edge pixels fall out, and the check on the text therefore asks for
        // more than 20 pixels and not for an exact number.
        for (int y = 8; y < 32; ++y)
            for (int x = 10; x < 190; ++x) {
                text += r.Pixel(x, y) == c.text;
                accent += r.Pixel(x, y) == rgb(qmr::render::kTheme.accent);
            }
        EXPECT_GT(text, 20) << c.what;
        EXPECT_EQ(accent, 0) << c.what;
    }
}

TEST(ControlDraw, text_sits_in_its_text_rectangle_by_the_format_in_the_state_colour) {
    struct Case {
        UINT format;
        const char* what;
    } cases[] = {{qmr::render::kDtLeft | qmr::render::kDtSingleLine | qmr::render::kDtVCenter, "left"},
                 {qmr::render::kDtCenter | qmr::render::kDtSingleLine | qmr::render::kDtVCenter, "centre"},
                 {qmr::render::kDtRight | qmr::render::kDtSingleLine | qmr::render::kDtVCenter, "right"}};
    // Filled in the order of cases, because the checks after the loop go by index: 0 is left, 1 is
    // centre and 2 is right.
    std::vector<Box> boxes;
    for (const Case& c : cases) {
        Scene scene;
        IQMRCtrlBase* b = scene.Make(CTRLTYPE_LABEL, 1, {0, 0, 200, 40}, {}, L"");
        RECT textRect = {20, 0, 180, 40};
        b->SetTextRect(&textRect);
        LOGFONTW font = Tahoma(22);
        b->SetCtrlFont(1, &font);
        b->SetTextFormat(c.format);
        b->SetCtrlColors(1, static_cast<COLORREF>(0x00FF00));
        b->SetText(L"Audio");
        Renderer r(200, 40);
        r.Update(scene.layers);
        Box ink = Ink(r, {0, 0, 200, 40});
        // An assertion that fails here leaves the test, so the checks after the loop never index a
        // box that was not pushed.
        ASSERT_FALSE(ink.empty()) << c.what;
        EXPECT_GE(ink.left, 20) << c.what;
        EXPECT_LE(ink.right, 180) << c.what;
        // Vertically centred: the ink's middle near the rectangle's.
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20.0, 4.0) << c.what;
        // The text's colour appears (fully covered pixels of a 22-pixel face).
        bool green = false;
        // Both loop conditions test green, so the search ends at the first pixel of the full
        // colour. The box's right and bottom are exclusive.
        for (int y = ink.top; y < ink.bottom && !green; ++y)
            for (int x = ink.left; x < ink.right && !green; ++x)
                green = r.Pixel(x, y) == 0x00FF00;
        EXPECT_TRUE(green) << c.what;
        boxes.push_back(ink);
    }
    // The text rectangle runs from 20 to 180, so its middle is 100. The left and right cases allow
    // 3 pixels for the blank space a glyph may have at its sides.
    EXPECT_LE(boxes[0].left, 23);
    EXPECT_NEAR((boxes[1].left + boxes[1].right) / 2.0, 100.0, 2.0);
    EXPECT_GE(boxes[2].right, 177);
}

TEST(ControlDraw, word_break_wraps_onto_more_lines_and_single_line_keeps_one) {
    // Builds a new scene for each format, so the two measurements share no control or frame. No
    // ink at all counts as height 0.
    auto inkHeight = [](UINT format) {
        Scene scene;
        IQMRCtrlBase* b = scene.Make(CTRLTYPE_LABEL, 1, {0, 0, 120, 120}, {}, L"");
        LOGFONTW font = Tahoma(20);
        b->SetCtrlFont(1, &font);
        b->SetTextFormat(format);
        b->SetText(L"Restore every setting to its factory value");
        Renderer r(120, 120);
        r.Update(scene.layers);
        Box ink = Ink(r, {0, 0, 120, 120});
        return ink.empty() ? 0 : ink.bottom - ink.top;
    };
    int single = inkHeight(qmr::render::kDtSingleLine);
    int wrapped = inkHeight(qmr::render::kDtWordBreak);
    // Needed before the comparison below: with a single-line height of 0, any wrapped ink would
    // pass it.
    EXPECT_GT(single, 0);
    EXPECT_GT(wrapped, 2 * single);
}

// The recorded ink columns count from the left edge of the text area, which is 120 wide here (40
// to 160). An inkRight of 125 would mean column 165, five past the area, and so a cut text.
TEST(ControlDraw, a_recorded_text_gives_the_columns_its_pixels_cover_and_whether_its_layout_is_bounded) {
    struct Case {
        const wchar_t* text;
        UINT format;
        bool cut;     // pixels fall outside the text rectangle
        bool bounded; // wrapped or ellipsised at its width
    } cases[] = {
        {L"Audio", 37, false, false},
        {L"Satellite radio", 37, true, false},
        {L"Satellite radio", 5, true, false},
        {L"Satellite radio", qmr::render::kDtWordBreak, false, true},
        {L"Satellite radio", 37 | qmr::render::kDtEndEllipsis, false, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        IQMRCtrlBase* b = scene.Make(CTRLTYPE_LABEL, 7, {0, 0, 200, 80}, {}, L"");
        RECT textRect = {40, 0, 160, 80};
        b->SetTextRect(&textRect);
        LOGFONTW font = Tahoma(32, 500);
        b->SetCtrlFont(1, &font);
        b->SetTextFormat(c.format);
        b->SetText(c.text);
        Renderer r(200, 80);
        std::vector<qmr::render::DrawnText> drawn;
        // Recording is switched on before the update because texts are recorded as they are drawn.
        r.RecordTexts(&drawn);
        r.Update(scene.layers);
        // One label with one text gives one record; the assertion also guards the read of
        // drawn[0].
        ASSERT_EQ(drawn.size(), 1u);
        const qmr::render::DrawnText& t = drawn[0];
        EXPECT_EQ(t.ctrlId, 7u);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.area.left, 40);
        EXPECT_EQ(t.area.right, 160);
        EXPECT_EQ(t.format, c.format);
        EXPECT_EQ(t.bounded, c.bounded) << c.format;
        // Cut on either side counts: a centred text that is too wide starts before column 0, while
        // one aligned left runs past column 120.
        EXPECT_EQ(t.inkLeft < 0 || t.inkRight > 120, c.cut) << c.format;
        if (!c.cut && !c.bounded) {
            // The recorded columns are the ones the text's pixels cover (antialiased edges within a pixel).
            Box ink = Ink(r, {0, 0, 200, 80});
            ASSERT_FALSE(ink.empty());
            EXPECT_NEAR(ink.left, 40 + t.inkLeft, 1);
            EXPECT_NEAR(ink.right, 40 + t.inkRight, 1);
        }
        if (c.cut) { // wider than the rectangle and clipped at it: pixels up to (near) both of its edges
            EXPECT_GT(t.width, 120);
            Box ink = Ink(r, {0, 0, 200, 80});
            EXPECT_GE(ink.left, 40);
            EXPECT_LE(ink.left, 43);
            EXPECT_LE(ink.right, 160);
            EXPECT_GE(ink.right, 157);
        }
    }
}

TEST(ControlDraw, the_ui_face_and_chinese_texts_have_every_glyph) {
    LOGFONTW font = Tahoma(22);
    // Zero means that no character of the text lacks a glyph.
    EXPECT_EQ(qmr::render::MissingGlyphs(L"Audio settings 0123", font), 0);
    EXPECT_EQ(qmr::render::MissingGlyphs(L"\x97F3\x6548\x8BBE\x7F6E", font), 0); // Chinese: sound settings
    // The comma in the face name turns into a space, so in the comma-separated list the name stays
    // one entry. A find result of 0 means that this entry comes first.
    EXPECT_EQ(qmr::render::FamilyListFor(L"a,b").find("a b,"), 0u);              // a face adds no family
}

// The four slots are track, thumb, pressed thumb and fill, here images 0, 8, 8 and 1. The range of
// 16 equals the thumb's travel, 20 - 4, so one step of value moves it one pixel.
TEST(ControlDraw, a_slider_thumb_sits_at_its_value_over_the_filled_track) {
    Scene scene;
    WriteTestSkin(scene.device);
    IQMRCtrlBase* s = scene.Make(CTRLTYPE_SLIDER, 1, {0, 0, 20, 10}, {0, 8, 8, 1});
    s->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, 16);
    Renderer r(20, 10);
    for (int value : {0, 8, 16}) {
        s->SendCtrlCmd(SLIDERCMD_SETVALUE, static_cast<WPARAM>(value), 0);
        r.Update(scene.layers);
        int thumbX = value; // (20 - 4) * value / 16
        EXPECT_EQ(r.Pixel(thumbX, 5), kThumb) << value;
        EXPECT_EQ(r.Pixel(thumbX + 3, 5), kThumb) << value;
        // At value 0 the thumb itself covers column 0, so the fill can be seen there just for the
        // larger values. At 8 the fill reaches the thumb's middle, column 10.
        if (value > 0) {
            EXPECT_EQ(r.Pixel(0, 5), kColors[1]) << value; // filled up to the thumb
        }
        // At 16 the thumb covers columns 16 to 19, so no track is left to sample; at 0 and 8
        // column 19 still shows it.
        if (thumbX + 5 < 20) {
            EXPECT_EQ(r.Pixel(19, 5), kColors[0]) << value; // track past it
        }
    }
}

TEST(ControlDraw, a_level_slider_rises_with_its_value_and_a_list_scroll_bar_runs_down_from_the_first_row) {
    Scene scene;
    WriteTestSkin(scene.device);
    // Vertical 10x40 sliders with a 4x10 thumb image (index 8).
    IQMRCtrlBase* level = scene.Make(CTRLTYPE_SLIDER, 1, {0, 0, 10, 40}, {IMAGE_INDEX_NONE, 8});
    IQMRCtrlBase* bar = scene.Make(CTRLTYPE_SLIDER, 2, {20, 0, 30, 40}, {IMAGE_INDEX_NONE, 8});
    // Four rows of 10 fit in the height of 40, so the eight rows below make two pages and one page
    // of scrolling reaches the end.
    IQMRCtrlBase* list = scene.Make(CTRLTYPE_LIST, 3, {40, 0, 60, 40}, {}, L"");
    list->SendCtrlCmd(LISTCMD_SETITEMHEIGHT, 10, 0);
    for (int i = 0; i < 8; ++i) {
        stListItemData row(-1, 0, L"");
        list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), sizeof row);
    }
    // Being bound to a list is what makes PaintSlider run the bar down from the top. Unbound,
    // value 0 would put its thumb at the bottom, as it does for the level slider.
    ASSERT_EQ(bar->SendCtrlCmd(SLIDERCMD_BINDLIST, reinterpret_cast<WPARAM>(list), 0), 0);
    level->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, 10);
    level->SendCtrlCmd(SLIDERCMD_SETVALUE, 10, 0);
    bar->SendCtrlCmd(SLIDERCMD_SETVALUE, 0, 0);
    ASSERT_TRUE(level->GetCtrlState()->Of<stSliderState>().vertical);
    qmr::render::Renderer r(60, 40);
    r.Update(scene.layers);
    // The thumb travels 40 - 10 = 30 rows. At value 10 of 10 the level's thumb covers rows 0 to 9,
    // and at 0 it covers rows 30 to 39. It is centred across the slider, in columns 3 to 6, so
    // column 5 hits it.
    EXPECT_EQ(r.Pixel(5, 2), kThumb);  // the level at its top
    EXPECT_EQ(r.Pixel(25, 2), kThumb); // the bar at the first row
    level->SendCtrlCmd(SLIDERCMD_SETVALUE, 0, 0);
    // The bar gets no command of its own here: its thumb must follow the list's scrolling.
    list->SendCtrlCmd(LISTCMD_SCROLLPAGE, 1, 0);
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(5, 37), kThumb);
    EXPECT_NE(r.Pixel(5, 2), kThumb);
    EXPECT_EQ(r.Pixel(25, 37), kThumb) << "value " << bar->GetCtrlState()->Of<stSliderState>().value;
}

TEST(ControlDraw, a_six_image_slider_is_a_position_indicator_running_down_with_no_fill) {
    Scene scene;
    WriteTestSkin(scene.device);
    // Track image 0, thumb image 8 (4x10); a fill would be image 8 again, below the thumb.
    IQMRCtrlBase* s = scene.Make(CTRLTYPE_SLIDER, 1, {0, 0, 10, 40}, {0, 0, 0, 8, 8, 8});
    s->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, 3);
    Renderer r(10, 40);
    for (int value : {0, 3}) {
        s->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(value), 0);
        r.Update(scene.layers);
        const int thumbY = value * 10; // (40 - 10) * value / 3
        EXPECT_EQ(r.Pixel(5, thumbY + 5), kThumb) << value;
        // Mirrors the sampled row: thumb at the top, row 35 is checked; thumb at the bottom, row
        // 5.
        EXPECT_NE(r.Pixel(5, 35 - thumbY), kThumb) << value; // the other end: neither thumb nor fill
    }
}

// The check box goes from its first image to its second when checked. The mark button goes from
// its first to its third.
TEST(ControlDraw, check_box_and_mark_button_show_their_state_images) {
    Scene scene;
    WriteTestSkin(scene.device);
    IQMRCtrlBase* check = scene.Make(CTRLTYPE_CHECKBOX, 1, {0, 0, 20, 10}, {4, 5});
    IQMRCtrlBase* mark = scene.Make(CTRLTYPE_MARKBUTTON, 2, {20, 0, 40, 10}, {0, 1, 2, 3});
    Renderer r(40, 10);
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(5, 5), kColors[4]);
    EXPECT_EQ(r.Pixel(25, 5), kColors[0]);
    check->SendCtrlCmd(CTRLCMD_SETCHECK, 1, 0);
    // For a mark button the argument is a plain number that picks the look; the picture test sends
    // the same command with an image pointer.
    mark->SendCtrlCmd(CTRLCMD_SETBITMAP, 1, 0);
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(5, 5), kColors[5]);
    EXPECT_EQ(r.Pixel(25, 5), kColors[2]);
}

TEST(ControlDraw, a_list_draws_the_visible_page_of_rows_with_the_selected_and_marked_looks) {
    Scene scene;
    WriteTestSkin(scene.device);
    // Rows 10 high in a 20x25 list: two and a half rows show.
    IQMRCtrlBase* list = scene.Make(CTRLTYPE_LIST, 1, {0, 0, 20, 25}, {0, 6, 7, 8});
    list->SendCtrlCmd(LISTCMD_SETITEMHEIGHT, 10, 0);
    for (int i = 0; i < 5; ++i) {
        stListItemData row(-1, 0, L"");
        ASSERT_GE(list->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), sizeof row), 0);
    }
    list->SendCtrlCmd(LISTCMD_SELECTITEM, 3, 0);
    list->SendCtrlCmd(LISTCMD_MARKITEM, 4, 1);
    const stCtrlState* st = list->GetCtrlState();
    ASSERT_GE(st->Of<stListState>().top, 1); // selecting row 3 scrolled it into view
    Renderer r(20, 25);
    r.Update(scene.layers);
    for (int shown = 0; shown < 3; ++shown) {
        // Row numbers are worked out from the list's own top, so the check holds for whichever row
        // the scrolling stopped at.
        int row = st->Of<stListState>().top + shown;
        int y = shown * 10 + 5;
        // The middle of the third row, 25, is already below the frame, whose last row is 24, so
        // the half row is not sampled.
        if (y >= 25)
            break;
        uint32_t want = row == 3 ? kColors[7] : kColors[6];
        if (row == 4)
            EXPECT_EQ(r.Pixel(2, y), want) << row; // the mark sits at the right end
        else
            EXPECT_EQ(r.Pixel(10, y), want) << row;
    }
}

// One narrow and one wide entry make the step visible in the width of the ink alone.
TEST(ControlDraw, a_spin_list_draws_its_current_entry_and_redraws_when_it_steps) {
    Scene scene;
    IQMRCtrlBase* spin = scene.Make(CTRLTYPE_SPINLIST, 1, {0, 0, 120, 40}, {}, L"");
    spin->SendCtrlCmd(SPINCMD_ADDSTRING, reinterpret_cast<WPARAM>(L"I"), -1);
    spin->SendCtrlCmd(SPINCMD_ADDSTRING, reinterpret_cast<WPARAM>(L"WWWW"), -1);
    spin->SendCtrlCmd(SPINCMD_SETCUR, 0, 0);
    Renderer r(120, 40);
    r.Update(scene.layers);
    uint32_t face = r.Pixel(10, 20); // the plain face around the text
    // Ink is measured against the face colour, inside an area that stays clear of the plain face's
    // rounded border; otherwise the border would count as text.
    Box narrow = Ink(r, {10, 8, 110, 32}, face);
    spin->SendCtrlCmd(SPINCMD_STEP, 1, 0);
    // Update returns the area it repainted, so an empty rectangle would mean that the step did not
    // mark the control for redrawing.
    RECT redrawn = r.Update(scene.layers);
    EXPECT_FALSE(redrawn.right <= redrawn.left);
    Box wide = Ink(r, {10, 8, 110, 32}, face);
    ASSERT_FALSE(narrow.empty());
    ASSERT_FALSE(wide.empty());
    EXPECT_GT(wide.right - wide.left, 3 * (narrow.right - narrow.left));
}

TEST(ControlDraw, point_grid_points_are_drawn_at_their_screen_positions_and_the_selected_cell_is_ringed) {
    Scene scene;
    IQMRCtrlBase* grid = scene.Make(CTRLTYPE_POINTGRID, 1, {10, 10, 50, 50}, {}, L"");
    grid->SetCtrlColors(1, static_cast<COLORREF>(0xFFFFFF));
    POINT a = {15, 15}, b = {40, 40}; // screen coordinates inside the grid at (10, 10)
    grid->SendCtrlCmd(GRIDCMD_ADDPOINT, reinterpret_cast<WPARAM>(&a), 4);
    grid->SendCtrlCmd(GRIDCMD_ADDPOINT, reinterpret_cast<WPARAM>(&b), 4);
    grid->SendCtrlCmd(GRIDCMD_SETCOLOR, 0x0000FF, 0); // red, as BGR
    // The selection is an index into the points in the order they were added, so 1 is the point at
    // (40, 40).
    grid->SendCtrlCmd(GRIDCMD_SELECT, 1, 0);
    Renderer r(60, 60);
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(15, 15), 0xFFFFFFu);
    EXPECT_EQ(r.Pixel(40, 40), 0xFFFFFFu);
    // The ring: 4 pixels outside the 4-pixel point, 2 wide.
    EXPECT_EQ(r.Pixel(40, 34), 0xFF0000u);
    // Row 9 is where the same ring would pass above the first point, 15 - 6, so this shows that an
    // unselected point has none.
    EXPECT_NE(r.Pixel(15, 9), 0xFF0000u);
}

TEST(ControlDraw, a_picture_shows_its_bitmap_over_its_image) {
    Scene scene;
    WriteTestSkin(scene.device);
    IQMRCtrlBase* pic = scene.Make(CTRLTYPE_PICTURE, 1, {0, 0, 20, 10}, {4});
    Renderer r(20, 10);
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(15, 5), kColors[4]);
    // Half as wide as the control, so the left half shows the bitmap and the right half still
    // shows the image under it.
    qmr::render::RenderImage* bitmap = qmr::render::RenderImage::Create(10, 10);
    ASSERT_NE(bitmap, nullptr);
    cairo_t* cr = cairo_create(bitmap->Surface());
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // A WPARAM carries a bare address, so the pointer is turned into the interface type first: a
    // base class may lie at another address than the whole object.
    pic->SendCtrlCmd(CTRLCMD_SETBITMAP, reinterpret_cast<WPARAM>(static_cast<IQMRImage*>(bitmap)), 0);
    bitmap->Release(); // the picture keeps its own reference
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(5, 5), 0xFF00FFu);
    EXPECT_EQ(r.Pixel(15, 5), kColors[4]);
}

TEST(ControlDraw, hidden_controls_controls_of_hidden_pages_and_missing_skins_draw_nothing) {
    Scene scene;
    WriteTestSkin(scene.device);
    IQMRCtrlBase* hidden = scene.Make(CTRLTYPE_PICTURE, 1, {0, 0, 20, 10}, {1});
    scene.Make(CTRLTYPE_PICTURE, 2, {20, 0, 40, 10}, {1}, L"Missing.QSkin");
    hidden->ShowCtrl(CTRL_HIDE);
    // Cleared before the update so that the entry found afterwards comes from this drawing.
    qmr::debuglog::Clear();
    Renderer r(40, 10);
    r.Update(scene.layers);
    EXPECT_TRUE(Ink(r, {0, 0, 40, 10}).empty());
    EXPECT_TRUE(qmr::debuglog::Contains(L"Missing.QSkin"));
    hidden->ShowCtrl(CTRL_SHOW);
    r.Update(scene.layers);
    EXPECT_EQ(r.Pixel(5, 5), kColors[1]);
    // The frame still holds the picture drawn just before, so an empty frame after this shows that
    // hiding the page also erases what was there.
    scene.page.ShowPage(0);
    r.Update(scene.layers);
    EXPECT_TRUE(Ink(r, {0, 0, 40, 10}).empty());
}

TEST(ControlDraw, a_caption_whose_text_rectangle_lies_beside_the_control_is_drawn_and_repainted) {
    Scene scene;
    IQMRCtrlBase* check = scene.Make(CTRLTYPE_CHECKBOX, 1, {0, 0, 20, 20});
    // The caption starts 10 pixels to the right of the control's own rectangle, so drawing or
    // repainting limited to that rectangle would miss it.
    RECT caption = {30, 0, 120, 20};
    check->SetTextRect(&caption);
    check->SetText(L"Caption");
    Renderer r(120, 20);
    r.Update(scene.layers);
    EXPECT_FALSE(Ink(r, caption).empty());
    // A new text beside the control repaints there, leaving no trace of the old one.
    check->SetText(L"");
    r.Update(scene.layers);
    EXPECT_TRUE(Ink(r, caption).empty());
}
