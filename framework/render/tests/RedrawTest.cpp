// Change detection: only what changed is repainted, and a partial repaint gives a full frame's pixels.
#include "RenderTestSupport.h"

#include <QMRListItemData.h>

#include <cstring>

using namespace rendertest;
using qmr::render::Renderer;

namespace {

// The loops run over a's width and height only, so both frames must be made the same size, as they
// are in each test here.
bool SamePixels(const Renderer& a, const Renderer& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// Fields other than the height and the face name stay zero. The unchecked copy relies on the name
// fitting the fixed lfFaceName array of 32 characters.
LOGFONTW Face(LONG height) {
    LOGFONTW f = {};
    f.lfHeight = height;
    wcscpy(f.lfFaceName, L"Tahoma");
    return f;
}

} // namespace

TEST(Redraw, a_partial_repaint_after_changes_matches_a_full_frame_and_stays_inside_the_changes) {
    Scene scene;
    // Controls refer to these images by position: the buttons' {0, 1, 0, 1} picks the two 60x30
    // images, and the slider's 2 picks the 8x30 one.
    WriteSkin(scene.device, "T.QSkin", {{60, 30, 0x336699}, {60, 30, 0x993366}, {8, 30, 0xEEEEEE}});
    LOGFONTW font = Face(20);
    std::vector<IQMRCtrlBase*> buttons;
    for (UINT i = 0; i < 6; ++i) {
        // Buttons are 60 wide on a 64 pixel pitch, which leaves gaps of 4 pixels. Button 1 covers
        // x 64 to 124, the exact edges expected at the end of the test.
        IQMRCtrlBase* b =
            scene.Make(CTRLTYPE_BUTTON, 10 + i,
                       {static_cast<LONG>(i * 64), 0, static_cast<LONG>(i * 64 + 60), 30}, {0, 1, 0, 1});
        b->SetCtrlFont(1, &font);
        b->SetText(L"Item");
        buttons.push_back(b);
    }
    IQMRCtrlBase* slider = scene.Make(CTRLTYPE_SLIDER, 30, {0, 40, 200, 70}, {IMAGE_INDEX_NONE, 2});
    IQMRCtrlBase* label = scene.Make(CTRLTYPE_LABEL, 31, {210, 40, 390, 70}, {}, L"");
    label->SetCtrlFont(1, &font);
    label->SetText(L"Volume 10");

    Renderer live(400, 80);
    // The first update has to cover every control: the leftmost edges are at 0 and the label ends
    // at 390, so the box is 390 wide and not the frame's 400.
    RECT first = live.Update(scene.layers);
    EXPECT_EQ(first.right - first.left, 390);
    // Nothing changed: nothing is repainted.
    RECT none = live.Update(scene.layers);
    EXPECT_TRUE(none.right <= none.left);

    // Text overlapping a neighbour's area, a press, a value and a disabled button change together.
    buttons[1]->OnTouchDown({70, 10});
    buttons[4]->EnableCtrl(FALSE);
    slider->SendCtrlCmd(SLIDERCMD_SETVALUE, 60, 0);
    label->SetText(L"Volume 25");
    // The changed controls reach from the slider's left edge at 0 to the label's right edge at
    // 390, so an area beyond those bounds would include pixels that no change touched.
    RECT area = live.Update(scene.layers);
    EXPECT_GE(area.left, 0);
    EXPECT_LE(area.right, 390);
    EXPECT_GT(area.right - area.left, 0);

    // This renderer has no earlier frame to build on, so its full drawing is the reference for the
    // pixels that live put together from two updates.
    Renderer fresh(400, 80);
    fresh.DrawAll(scene.layers);
    EXPECT_TRUE(SamePixels(live, fresh));

    // A change inside one button repaints that button only.
    buttons[1]->OnTouchUp({-10, -10});
    RECT one = live.Update(scene.layers);
    EXPECT_EQ(one.left, 64);
    EXPECT_EQ(one.right, 124);
    Renderer again(400, 80);
    again.DrawAll(scene.layers);
    EXPECT_TRUE(SamePixels(live, again));
}

TEST(Redraw, removed_moved_and_reordered_controls_repaint_where_they_were) {
    Scene scene;
    // Picture 1 is red over x 0 to 20 and picture 2 is green over x 10 to 30. The pixel at x = 15
    // lies in the overlap and shows which one is on top.
    WriteSkin(scene.device, "T.QSkin", {{20, 20, 0xFF0000}, {20, 20, 0x00FF00}});
    IQMRCtrlBase* a = scene.Make(CTRLTYPE_PICTURE, 1, {0, 0, 20, 20}, {0});
    IQMRCtrlBase* b = scene.Make(CTRLTYPE_PICTURE, 2, {10, 0, 30, 20}, {1});
    Renderer live(60, 20);
    live.Update(scene.layers);
    EXPECT_EQ(live.Pixel(15, 10), 0x00FF00u); // b above a
    // Only the order in the host's list changes here; both rectangles stay as they were. The later
    // entry is drawn on top, so comparing positions alone would miss this change.
    std::swap(scene.host.ctrls[0], scene.host.ctrls[1]);
    live.Update(scene.layers);
    EXPECT_EQ(live.Pixel(15, 10), 0xFF0000u); // a above b now
    // The move takes b from x 10..30 to 40..60. The pixel at x = 25 was covered by b alone, so it
    // returns to the background only if the old place is repainted as well as the new one.
    b->MoveCtrlTo(40, 0, 20, 20);
    live.Update(scene.layers);
    EXPECT_EQ(live.Pixel(25, 10), BackgroundRgb());
    EXPECT_EQ(live.Pixel(45, 10), 0x00FF00u);
    // The argument is the control's id, so this removes the red picture. Nothing else covers x =
    // 5, which must then show the background.
    scene.page.DeleteCtrl(1);
    (void)a;
    live.Update(scene.layers);
    EXPECT_EQ(live.Pixel(5, 10), BackgroundRgb());
    Renderer fresh(60, 20);
    fresh.DrawAll(scene.layers);
    EXPECT_TRUE(SamePixels(live, fresh));
}

TEST(Redraw, an_invalidated_area_is_repainted_and_png_screenshots_can_be_written) {
    Scene scene;
    Renderer r(20, 20);
    // This uses up the initial full repaint, so the next update has only the invalidated area left
    // to paint.
    r.Update(scene.layers);
    // Paint over the frame behind the renderer's back; Invalidate brings the right pixels back.
    cairo_t* cr = cairo_create(r.Surface());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(r.Surface());
    // Only the left half of the 20 pixel wide frame is invalidated. The pixel at x = 5 gets its
    // background back, while the one at x = 15 keeps the white paint, which proves that the update
    // stayed inside the area.
    r.Invalidate({0, 0, 10, 20});
    RECT area = r.Update(scene.layers);
    EXPECT_EQ(area.right, 10);
    EXPECT_EQ(r.Pixel(5, 5), BackgroundRgb());
    EXPECT_EQ(r.Pixel(15, 5), 0xFFFFFFu);

    std::string path = (scene.device.root() / "shot.png").string(), error;
    ASSERT_TRUE(r.WritePng(path, error)) << error;
    // Cairo reports a failed load through the status of the returned surface, not through a null
    // pointer, so the status is checked before the width.
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 20);
    cairo_surface_destroy(back);
    // The parent directory does not exist, so the write has to fail and leave a message in error.
    EXPECT_FALSE(r.WritePng((scene.device.root() / "no-such-dir" / "x.png").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(Redraw, a_change_to_a_types_own_state_alone_repaints_the_control) {
    // The lambdas in the table capture nothing, which lets them convert to these plain function
    // pointers. Here prepare fills in content before the first frame, and change runs between the
    // two updates.
    struct Case {
        const char* name;
        GUID type;
        void (*prepare)(IQMRCtrlBase* c);
        void (*change)(IQMRCtrlBase* c);
    };
    const Case cases[] = {
        {"slider value", CTRLTYPE_SLIDER, [](IQMRCtrlBase*) {},
         [](IQMRCtrlBase* c) { c->SendCtrlCmd(SLIDERCMD_SETVALUE, 60, 0); }},
        {"check box check", CTRLTYPE_CHECKBOX, [](IQMRCtrlBase*) {},
         [](IQMRCtrlBase* c) { c->SendCtrlCmd(CTRLCMD_SETCHECK, 1, 0); }},
        {"mark button mark", CTRLTYPE_MARKBUTTON, [](IQMRCtrlBase*) {},
         [](IQMRCtrlBase* c) { c->SendCtrlCmd(CTRLCMD_SETBITMAP, 1, 0); }},
        {"list selection", CTRLTYPE_LIST,
         [](IQMRCtrlBase* c) {
             for (const wchar_t* text : {L"One", L"Two"}) {
                 // The row is a local passed by address, so the pointer is valid only while the
                 // command runs.
                 stListItemData row(-1, 0, text);
                 c->SendCtrlCmd(LISTCMD_INSERTITEM, reinterpret_cast<WPARAM>(&row), sizeof(row));
             }
         },
         [](IQMRCtrlBase* c) { c->SendCtrlCmd(LISTCMD_SELECTITEM, 1, 0); }},
        {"point grid selection", CTRLTYPE_POINTGRID,
         [](IQMRCtrlBase* c) {
             for (POINT pt : {POINT{40, 40}, POINT{120, 40}})
                 c->SendCtrlCmd(GRIDCMD_ADDPOINT, reinterpret_cast<WPARAM>(&pt), 8);
         },
         [](IQMRCtrlBase* c) { c->SendCtrlCmd(GRIDCMD_SELECT, 1, 0); }},
        {"text box text", CTRLTYPE_TEXTBOX, [](IQMRCtrlBase*) {},
         [](IQMRCtrlBase* c) { c->SendCtrlCmd(TEXTBOXCMD_SETTEXT, reinterpret_cast<WPARAM>(L"Typed"), 0); }},
    };
    for (const Case& k : cases) {
        // Each case gets its own scene, so no control or state carries over from the case before.
        Scene scene;
        const RECT rect = {20, 20, 200, 120};
        IQMRCtrlBase* ctrl = scene.Make(k.type, 40, rect);
        LOGFONTW font = Face(20);
        ctrl->SetCtrlFont(1, &font);
        k.prepare(ctrl);
        Renderer live(240, 160);
        live.Update(scene.layers);
        // This snapshot must be drawn before the change, because live updates its own frame in
        // place and keeps no copy of the old one.
        Renderer before(240, 160);
        before.DrawAll(scene.layers);

        k.change(ctrl);
        RECT area = live.Update(scene.layers);
        // The area may be larger than the control but must contain all of it, even when the change
        // alters only a small part of its look.
        EXPECT_TRUE(area.left <= rect.left && area.top <= rect.top && area.right >= rect.right &&
                    area.bottom >= rect.bottom)
            << k.name;
        // Without this check, a change that draws nothing new would let the comparison with a
        // fresh frame pass and prove nothing.
        EXPECT_FALSE(SamePixels(before, live)) << k.name << " looks the same";
        Renderer fresh(240, 160);
        fresh.DrawAll(scene.layers);
        EXPECT_TRUE(SamePixels(live, fresh)) << k.name;
    }
}
