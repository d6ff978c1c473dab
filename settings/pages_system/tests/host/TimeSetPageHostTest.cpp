// The date and time page in the host, on a copy of the assembled default device with the built plug-in.
#include <windows.h>

#include <QMRCtrlState.h>

#include "qmr/clock.h"
#include "qmr/host/Host.h"
#include "qmr/render/Renderer.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/unit/SimUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class TimeHostRig {
public:
    // The page is switched to and given one turn here, so a test can read rectangles and display
    // lists at once.
    TimeHostRig() {
        std::filesystem::copy(QMR_ASSEMBLED_DEVICE_DIR, device.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        qmr::clock::UseVirtual();
        qmr::unit::SimUnit::Instance().Restart();
        EXPECT_TRUE(host.Start(error)) << error;
        EXPECT_TRUE(host.LoadPage(L"OptionDeck.dll", error)) << error;
        EXPECT_TRUE(host.Switch(7, error)) << error;
        host.Turn();
    }
    ~TimeHostRig() { host.Stop(); }
    // A control that is not shown gives an empty box at -1. TextInk finds nothing in such a box,
    // so a missing list stops the test at its ASSERT.
    RECT Rect(UINT id) const {
        IQMRCtrlBase* ctrl = host.ShownCtrl(id);
        return ctrl != nullptr ? ctrl->GetCtrlState()->rect : RECT{-1, -1, -1, -1};
    }

    qmr::testing::TempDevice device;
    qmr::host::Host host;
    std::string error;
};

// Shared edges count as inside: a list from 10 to 50 fits a strip from 10 to 50, but not one that
// ends at 49.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// The box of light (text) pixels inside an area of the frame.
RECT TextInk(const qmr::render::Renderer& frame, const RECT& area) {
    // The box starts inside out, so the first light pixel sets all four sides. With none found,
    // left stays at the area's right edge and right at its left edge.
    RECT ink = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t px = frame.Pixel(x, y);
            // The three channels must add up to more than 480, an average above 160: 200, 200, 80
            // is not light, while 200, 200, 81 is.
            if (((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) > 3 * 0xA0) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                // Right and bottom are exclusive, as in a RECT: light pixels at x 12 to 30 give
                // left 12 and right 31.
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    return ink;
}

} // namespace

TEST(TimeSetPageInHost, each_date_and_time_list_lies_on_its_strip_under_its_arrows_with_room_for_its_text) {
    TimeHostRig rig;
    qmr::render::Renderer frame;
    // One frame serves all the columns, as nothing below changes the host.
    frame.DrawAll(rig.host.DisplayLists());
    // The first three lists share one strip, and the fourth has its own.
    struct Column {
        UINT list, back, strip;
    } columns[] = {{1632, 1630, 1648}, {1629, 1627, 1648}, {1626, 1624, 1648}, {1638, 1636, 1882}};
    for (const Column& c : columns) {
        const RECT list = rig.Rect(c.list), arrow = rig.Rect(c.back), strip = rig.Rect(c.strip);
        EXPECT_TRUE(Inside(list, strip)) << c.list << " [" << list.left << "," << list.right << ") on ["
                                         << strip.left << "," << strip.right << ")";
        // The sums are twice the centres, so no half pixel is lost: 10 to 31 and 11 to 29 would
        // both halve to 20, but 41 and 40 differ.
        EXPECT_EQ(list.left + list.right, arrow.left + arrow.right) << c.list << " centred under its arrows";
        const RECT ink = TextInk(frame, list);
        // This must stop the test, because an empty box would pass the margin checks: for a list
        // from 10 to 50 it gives 50 - 10 = 40 on both sides.
        ASSERT_LT(ink.left, ink.right) << c.list << " shows its entry";
        // Text clipped at the list's edge would leave no margin, so at least 4 pixels free of
        // light ones are required on each side.
        EXPECT_GE(ink.left - list.left, 4) << c.list;
        EXPECT_GE(list.right - ink.right, 4) << c.list;
    }
}
