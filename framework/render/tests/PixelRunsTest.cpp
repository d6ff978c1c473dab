// PixelRuns give, pixel for pixel, what pixman's OVER gives: images with transparent gaps, opaque stretches
// and translucent edges, opaque images, coverage in a colour, each clipped in every way.
#include "PixelRuns.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

using qmr::render::PixelRuns;
using qmr::render::PixelTarget;

namespace {

// Small enough that the wider images run past it: 64 pixels placed at x 50 would end at column
// 114.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 40;

// A row pattern with long and short transparent gaps, long and short opaque stretches and translucent
// pixels, as premultiplied ARGB.
std::vector<uint32_t> Image(int width, int height, std::mt19937& random) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            // Kind 0 is a transparent gap, 1 an opaque stretch of up to 40 pixels, and 2 and 3 are
            // translucent pixels with an alpha of their own each. Lengths start at 1, so the loop
            // always advances, and a stretch is cut at the end of its row.
            const int kind = static_cast<int>(random() % 4);
            const int length = static_cast<int>(random() % (kind == 1 ? 40 : 12)) + 1;
            for (int i = 0; i < length && x < width; ++i, ++x) {
                uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
                uint32_t px = alpha << 24;
                // A premultiplied channel may not exceed its alpha: with alpha 100 each one is
                // drawn from 0 to 100, and with alpha 0 all are 0.
                for (int shift = 0; shift < 24; shift += 8)
                    px |= (alpha == 0 ? 0 : static_cast<uint32_t>(random() % (alpha + 1))) << shift;
                pixels[static_cast<size_t>(y) * width + x] = px;
            }
        }
    }
    return pixels;
}

std::vector<uint32_t> Frame(std::mt19937& random) {
    std::vector<uint32_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    // All 32 bits are random, the top byte too, so a frame read as ARGB has varied alpha to blend
    // with.
    for (uint32_t& px : frame)
        px = static_cast<uint32_t>(random());
    return frame;
}

// x and y place the image's top left corner and may be negative. The clip is in frame coordinates,
// with right and bottom exclusive.
struct Placement {
    int x, y;
    RECT clip;
};

// Inside the clip, cut by it on each side, past the frame's edges, and clipped away.
const std::vector<Placement> kPlacements = {
    {10, 5, {0, 0, kFrameWidth, kFrameHeight}},
    {10, 5, {25, 9, 60, 20}},
    {-20, -7, {0, 0, kFrameWidth, kFrameHeight}},
    {50, 20, {0, 0, kFrameWidth, kFrameHeight}},
    {3, 2, {4, 3, 5, 4}},
    {10, 5, {70, 30, 80, 40}},
};

// pixman's OVER of the source (optionally through an a8 mask) into the frame, inside the clip.
void PixmanOver(pixman_image_t* source, pixman_image_t* mask, int width, int height,
                std::vector<uint32_t>& frame, pixman_format_code_t frameFormat, const Placement& at) {
    // Wraps the caller's pixels without copying them, so the result lands in frame itself and the
    // final unref does not free them. The stride is in bytes.
    pixman_image_t* dest =
        pixman_image_create_bits(frameFormat, kFrameWidth, kFrameHeight, frame.data(), kFrameWidth * 4);
    const RECT& c = at.clip;
    pixman_region32_t region;
    pixman_region32_init_rect(&region, c.left, c.top, c.right - c.left, c.bottom - c.top);
    pixman_image_set_clip_region32(dest, &region);
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, 0, 0, 0, 0, at.x, at.y, width, height);
    pixman_region32_fini(&region);
    pixman_image_unref(dest);
}

// Takes the frame by value, so the caller's copy stays as it was and can serve as the same
// starting picture for pixman. The target's stride counts pixels, not bytes.
std::vector<uint32_t> RunsOver(const PixelRuns& runs, std::vector<uint32_t> frame, const Placement& at) {
    PixelTarget target{frame.data(), kFrameWidth, at.clip};
    runs.Draw(target, at.x, at.y);
    return frame;
}

// The x channel of an xRGB frame is not part of the picture.
void DropUnused(std::vector<uint32_t>& frame) {
    for (uint32_t& px : frame)
        px &= 0xFFFFFF;
}

TEST(PixelRunsTest, CompositeAsPixmanDoesOverEveryPlacement) {
    std::mt19937 random(7);
    // The narrow widths reach the edge cases of the clip: at x 3 with the one-pixel clip at column
    // 4, an image 1 wide is clipped away and one 3 wide shows a single pixel.
    for (int width : {1, 3, 37, 64}) {
        const int height = 9;
        std::vector<uint32_t> pixels = Image(width, height, random);
        // The same pixels are drawn twice, the second time with their alpha ignored, as pixman
        // does for an x8r8g8b8 source.
        for (bool opaque : {false, true}) {
            const PixelRuns runs(reinterpret_cast<const unsigned char*>(pixels.data()), width, height,
                                 width * 4, opaque);
            pixman_image_t* source = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                                              width, height, pixels.data(), width * 4);
            for (pixman_format_code_t frameFormat : {PIXMAN_x8r8g8b8, PIXMAN_a8r8g8b8})
                for (const Placement& at : kPlacements) {
                    SCOPED_TRACE(testing::Message()
                                 << "width " << width << (opaque ? " opaque" : "") << " at " << at.x << ","
                                 << at.y << " format " << frameFormat);
                    std::vector<uint32_t> frame = Frame(random);
                    // Must run before PixmanOver, which overwrites frame with the expected
                    // picture.
                    std::vector<uint32_t> got = RunsOver(runs, frame, at);
                    PixmanOver(source, nullptr, width, height, frame, frameFormat, at);
                    // An opaque image is compared on its colours alone in either frame format. A
                    // translucent one over an ARGB frame is compared on all 32 bits, so its
                    // resulting alpha counts too.
                    if (frameFormat == PIXMAN_x8r8g8b8 || opaque) {
                        DropUnused(got);
                        DropUnused(frame);
                    }
                    EXPECT_EQ(got, frame);
                }
            pixman_image_unref(source);
        }
    }
}

TEST(PixelRunsTest, CoverageInAColourCompositesAsASolidThroughAMask) {
    std::mt19937 random(11);
    const int width = 45, height = 12, stride = 48; // pixman wants rows of whole 32-bit words
    std::vector<uint8_t> coverage(static_cast<size_t>(stride) * height);
    // Full coverage wins where both rules apply, as at 21; the rest is random, so full, empty and
    // partial coverage lie side by side.
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = i % 7 == 0 ? 255 : i % 3 == 0 ? 0 : static_cast<uint8_t>(random());
    for (uint32_t rgb : {0xFFFFFFu, 0x10C0F0u, 0x000000u, 0x7F8081u}) {
        const PixelRuns runs = PixelRuns::FromCoverage(coverage.data(), width, height, stride, rgb);
        // pixman's colour channels have 16 bits, and multiplying by 257 repeats the byte: 0x10
        // becomes 0x1010 and 0xFF becomes 0xFFFF.
        pixman_color_t color = {static_cast<uint16_t>(((rgb >> 16) & 0xFF) * 257),
                                static_cast<uint16_t>(((rgb >> 8) & 0xFF) * 257),
                                static_cast<uint16_t>((rgb & 0xFF) * 257), 0xFFFF};
        pixman_image_t* solid = pixman_image_create_solid_fill(&color);
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, width, height,
                                                        reinterpret_cast<uint32_t*>(coverage.data()), stride);
        ASSERT_NE(mask, nullptr);
        for (const Placement& at : kPlacements) {
            SCOPED_TRACE(testing::Message()
                         << "colour " << std::hex << rgb << " at " << std::dec << at.x << "," << at.y);
            std::vector<uint32_t> frame = Frame(random);
            std::vector<uint32_t> got = RunsOver(runs, frame, at);
            // The solid fill has no size of its own: the mask gives the shape, and width and
            // height limit it, which leaves out the padding at the end of each row.
            PixmanOver(solid, mask, width, height, frame, PIXMAN_x8r8g8b8, at);
            DropUnused(got);
            DropUnused(frame);
            EXPECT_EQ(got, frame);
        }
        pixman_image_unref(mask);
        pixman_image_unref(solid);
    }
}

} // namespace
