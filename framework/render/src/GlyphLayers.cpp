// GlyphLayers: records the glyph runs Pango would hand Cairo, rasterises each glyph alone and keeps every
// pixel's coverages in the order Cairo composites them.
#include "GlyphLayers.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qmr::render {

namespace {

// One cairo_show_glyphs call as Pango's Cairo renderer makes it: a font and positioned glyphs.
struct GlyphRun {
    // Borrowed from the Pango font and not released here, so the layout that keeps the font alive
    // has to outlive the recording.
    cairo_scaled_font_t* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;
};

struct Recording {
    std::vector<GlyphRun> runs;
    // Set by a callback and not cleared again: Pango still walks the rest of the layout, and Build
    // looks at the flag once the walk is over.
    bool refused = false;
};

// A PangoRenderer that records glyph runs instead of drawing them; anything else refuses the layout.
struct Recorder {
    // Has to stay the first member: GObject expects the parent instance at offset 0, and the
    // callbacks cast the PangoRenderer pointer straight back to Recorder.
    PangoRenderer parent;
    Recording* recording;
};
struct RecorderClass {
    PangoRendererClass parent;
};

// x and y are the run's origin in Pango units. Glyphs that leave no ink are dropped, but their
// widths still move the ones after them.
void RecordGlyphs(PangoRenderer* renderer, PangoFont* font, PangoGlyphString* glyphs, int x, int y) {
    Recording& out = *reinterpret_cast<Recorder*>(renderer)->recording;
    if (!PANGO_IS_CAIRO_FONT(font)) {
        out.refused = true;
        return;
    }
    GlyphRun run;
    run.font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (run.font == nullptr || cairo_scaled_font_status(run.font) != CAIRO_STATUS_SUCCESS) {
        out.refused = true;
        return;
    }
    // The positions as Pango's Cairo renderer computes them, with the layout's origin at (0, 0).
    const double baseX = static_cast<double>(x) / PANGO_SCALE;
    const double baseY = static_cast<double>(y) / PANGO_SCALE;
    // Summed as whole Pango units and divided only per glyph, so no rounding error builds up along
    // the run. With widths of 10240 units (PANGO_SCALE is 1024) the third glyph sits 20 pixels
    // from baseX.
    int position = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& gi = glyphs->glyphs[i];
        if (gi.glyph != PANGO_GLYPH_EMPTY) {
            const double cx = baseX + static_cast<double>(position + gi.geometry.x_offset) / PANGO_SCALE;
            const double cy = gi.geometry.y_offset == 0
                                  ? baseY
                                  : baseY + static_cast<double>(gi.geometry.y_offset) / PANGO_SCALE;
            // The flag marks a character the font has no glyph for. A flagged space (0x20) draws
            // nothing and is simply left out; for the others a box would be drawn, so the layout
            // is refused.
            if (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                if (gi.glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG)) // a missing glyph's box is a path
                    out.refused = true;
            } else {
                run.glyphs.push_back(cairo_glyph_t{gi.glyph, cx, cy});
            }
        }
        position += gi.geometry.width;
    }
    if (!run.glyphs.empty())
        out.runs.push_back(std::move(run));
}

// Also catches plain underlines, strikethroughs and backgrounds: draw_rectangle is not overridden,
// and Pango's default turns rectangles into trapezoids.
void RefuseTrapezoid(PangoRenderer* renderer, PangoRenderPart, double, double, double, double, double,
                     double) {
    reinterpret_cast<Recorder*>(renderer)->recording->refused = true;
}
void RefuseUnderline(PangoRenderer* renderer, int, int, int, int) {
    reinterpret_cast<Recorder*>(renderer)->recording->refused = true;
}
void RefuseShape(PangoRenderer* renderer, PangoAttrShape*, int, int) {
    reinterpret_cast<Recorder*>(renderer)->recording->refused = true;
}

void RecorderClassInit(gpointer klass, gpointer) {
    PangoRendererClass* c = PANGO_RENDERER_CLASS(klass);
    c->draw_glyphs = RecordGlyphs;
    c->draw_trapezoid = RefuseTrapezoid;
    c->draw_error_underline = RefuseUnderline;
    c->draw_shape = RefuseShape;
}

// A GType name can be registered only once per process; the function-local static ensures that,
// also when several threads arrive first.
GType RecorderType() {
    static const GType type =
        g_type_register_static_simple(PANGO_TYPE_RENDERER, "QmrGlyphRecorder", sizeof(RecorderClass),
                                      RecorderClassInit, sizeof(Recorder), nullptr, GTypeFlags(0));
    return type;
}

// Half-open: right and bottom lie one past the last pixel, so right <= left means an empty box.
struct Box {
    int left, top, right, bottom;
};

// Every pixel's coverages in drawing order: plane k holds each pixel's k-th one (0: none).
class Planes {
public:
    static constexpr unsigned char kMaxPlanes = 16;
    Planes(int width, int height) : m_width(width), m_count(static_cast<size_t>(width) * height) {}
    // False past kMaxPlanes coverages on one pixel (marks stacked on marks).
    bool Add(size_t pixel, unsigned char coverage) {
        // Zero coverage takes no plane, which lets 0 in a plane mean "nothing here".
        if (coverage == 0)
            return true;
        // The count is also the index of the next free plane. A pixel given 200 and then 90 holds
        // 200 in plane 0 and 90 in plane 1.
        const unsigned char k = m_count[pixel];
        if (k >= kMaxPlanes)
            return false;
        ++m_count[pixel];
        // Adding one plane is enough: a pixel reaches count k only after planes 0 to k-1 exist, so
        // k is at most the current size.
        if (k >= m_planes.size())
            m_planes.emplace_back(m_count.size());
        m_planes[k][pixel] = coverage;
        return true;
    }
    const std::vector<std::vector<unsigned char>>& All() const { return m_planes; }
    int Width() const { return m_width; }

private:
    int m_width;
    std::vector<unsigned char> m_count;
    std::vector<std::vector<unsigned char>> m_planes;
};

// a * b / 255 rounded to nearest without a division. For 200 and 55: 11000 + 128 = 11128, plus 43
// is 11171, shifted down gives 43 (exact: 43.14).
unsigned char MulUn8(unsigned a, unsigned b) {
    const unsigned t = a * b + 0x80;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

} // namespace

size_t GlyphLayers::Bytes() const {
    size_t bytes = 0;
    for (const Layer& layer : m_layers)
        bytes += layer.coverage.size();
    return bytes;
}

// Works in four steps: record the runs, box each glyph, rasterise glyph by glyph into planes, then
// crop the planes into layers. Layers are stored only after the last check, so a false return
// leaves the object empty. A layout without ink returns true with no layers.
bool GlyphLayers::Build(PangoLayout* layout) {
    m_layers.clear();
    Recording recording;
    auto* recorder = static_cast<Recorder*>(g_object_new(RecorderType(), nullptr));
    // Must be set before the layout is drawn, as the callbacks write through it. It points at a
    // local, which outlives the recorder.
    recorder->recording = &recording;
    pango_renderer_draw_layout(&recorder->parent, layout, 0, 0);
    g_object_unref(recorder);
    if (recording.refused)
        return false;

    // Each glyph's pixel box (from its extents, with room to spare), in layout coordinates.
    constexpr int kRoom = 3;
    // Parallel to the runs and their glyphs: boxes[r][g] belongs to glyph g of run r, so glyphs
    // without ink need an entry too.
    std::vector<std::vector<Box>> boxes;
    Box all = {0, 0, 0, 0};
    bool any = false;
    for (GlyphRun& run : recording.runs) {
        boxes.emplace_back();
        for (const cairo_glyph_t& g : run.glyphs) {
            cairo_text_extents_t e;
            cairo_glyph_t at = {g.index, 0, 0};
            cairo_scaled_font_glyph_extents(run.font, &at, 1, &e);
            // Rounding moves the origin by up to half a pixel, which kRoom absorbs. With g.x 10.6,
            // bearing 0.4 and width 6.2, the origin becomes 11 and the box runs from 11 - 3 = 8 to
            // 18 + 3 = 21.
            const double x = std::round(g.x), y = std::round(g.y);
            Box b = {static_cast<int>(std::floor(x + e.x_bearing)) - kRoom,
                     static_cast<int>(std::floor(y + e.y_bearing)) - kRoom,
                     static_cast<int>(std::ceil(x + e.x_bearing + e.width)) + kRoom,
                     static_cast<int>(std::ceil(y + e.y_bearing + e.height)) + kRoom};
            if (e.width <= 0 || e.height <= 0)
                b = {0, 0, 0, 0}; // draws nothing
            else if (!any)
                all = b, any = true;
            else
                all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                       std::max(all.bottom, b.bottom)};
            boxes.back().push_back(b);
        }
    }
    if (!any)
        return true;
    const int width = all.right - all.left, height = all.bottom - all.top;
    // Bounds the scratch surface as well as the per-pixel arrays below, which are all width x
    // height.
    if (width > 4096 || height > 4096)
        return false;

    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scratch);
        return false;
    }
    cairo_t* cr = cairo_create(scratch);
    // Opaque white on a transparent surface leaves exactly the glyph's coverage in the alpha
    // channel.
    cairo_set_source_rgb(cr, 1, 1, 1);
    unsigned char* data = cairo_image_surface_get_data(scratch);
    const int stride = cairo_image_surface_get_stride(scratch);
    // Takes scratch coordinates, not layout ones. Byte 3 is the alpha of an ARGB32 pixel on a
    // little-endian machine.
    auto alphaAt = [&](int x, int y) -> unsigned char& {
        return data[static_cast<size_t>(y) * stride + x * 4 + 3];
    };
    // Moves glyphs from layout to scratch coordinates. The shift is a whole number of pixels, so
    // fractional positions stay as they are. The flush is needed before the pixels are read
    // directly.
    auto show = [&](const GlyphRun& run, size_t from, size_t count) {
        std::vector<cairo_glyph_t> shifted(run.glyphs.begin() + from, run.glyphs.begin() + from + count);
        for (cairo_glyph_t& g : shifted)
            g.x -= all.left, g.y -= all.top;
        cairo_set_scaled_font(cr, run.font);
        cairo_show_glyphs(cr, shifted.data(), static_cast<int>(shifted.size()));
        cairo_surface_flush(scratch);
    };
    // Wipes only the given box, far less than the whole surface for each glyph. The pixels are
    // changed behind Cairo's back, hence the mark_dirty. Ink left behind would be read as part of
    // the next glyph.
    auto clear = [&](const Box& b) {
        for (int y = b.top; y < b.bottom; ++y)
            std::memset(data + static_cast<size_t>(y - all.top) * stride + (b.left - all.left) * 4, 0,
                        static_cast<size_t>(b.right - b.left) * 4);
        cairo_surface_mark_dirty(scratch);
    };

    Planes planes(width, height);
    bool ok = true;
    std::vector<std::vector<std::pair<size_t, unsigned char>>> glyphs; // each glyph's coverage
    // Kept across runs to avoid a new array each time; the end of the loop resets just the pixels
    // the run used.
    std::vector<int> touched(static_cast<size_t>(width) * height, -1); // last glyph of the run on a pixel
    for (size_t r = 0; r < recording.runs.size() && ok; ++r) {
        const GlyphRun& run = recording.runs[r];
        glyphs.assign(run.glyphs.size(), {});
        std::vector<size_t> shared; // pixels two glyphs of the run cover
        // Starts inside out, so the first real box replaces all four sides through min and max.
        Box runBox = {all.right, all.bottom, all.left, all.top};
        for (size_t g = 0; g < run.glyphs.size() && ok; ++g) {
            const Box& b = boxes[r][g];
            if (b.right <= b.left)
                continue;
            runBox = {std::min(runBox.left, b.left), std::min(runBox.top, b.top),
                      std::max(runBox.right, b.right), std::max(runBox.bottom, b.bottom)};
            show(run, g, 1);
            for (int y = b.top; y < b.bottom && ok; ++y)
                for (int x = b.left; x < b.right; ++x) {
                    const unsigned char a = alphaAt(x - all.left, y - all.top);
                    if (a == 0)
                        continue;
                    // Ink on the box's edge: the glyph reaches past its extents.
                    if (x == b.left || y == b.top || x == b.right - 1 || y == b.bottom - 1)
                        ok = false;
                    const size_t pixel = static_cast<size_t>(y - all.top) * width + (x - all.left);
                    // A pixel covered by three glyphs is listed twice, which only repeats a
                    // comparison later.
                    if (touched[pixel] >= 0 && touched[pixel] != static_cast<int>(g))
                        shared.push_back(pixel);
                    touched[pixel] = static_cast<int>(g);
                    glyphs[g].push_back({pixel, a});
                }
            clear(b);
        }
        if (!ok)
            break;
        // Where glyphs of the run share pixels, Cairo either drew them one by one or added them up in a
        // mask: drawing the whole run shows which.
        bool summed = false;
        if (!shared.empty()) {
            // Both candidates are computed per pixel in drawing order. For coverages 200 and then
            // 100, OVER gives 100 + 200 * 155 / 255 = 222, while adding gives 300, capped at 255.
            std::vector<unsigned> sum(static_cast<size_t>(width) * height, 0);
            std::vector<unsigned char> over(static_cast<size_t>(width) * height, 0);
            for (const auto& coverage : glyphs)
                for (const auto& [pixel, a] : coverage) {
                    sum[pixel] += a;
                    over[pixel] = static_cast<unsigned char>(a + MulUn8(over[pixel], 255 - a));
                }
            show(run, 0, run.glyphs.size());
            bool asOver = true, asSum = true;
            for (size_t pixel : shared) {
                const unsigned char drawn =
                    alphaAt(static_cast<int>(pixel % width), static_cast<int>(pixel / width));
                // One rule has to explain every shared pixel of the run. If neither does, the
                // layout is refused; if both do, the glyphs stay separate.
                asOver = asOver && drawn == over[pixel];
                asSum = asSum && drawn == std::min(255u, sum[pixel]);
            }
            clear(runBox);
            if (!asOver && !asSum)
                ok = false;
            summed = !asOver;
            if (summed) {
                for (const auto& coverage : glyphs)
                    for (const auto& [pixel, a] : coverage)
                        if (sum[pixel] != 0) {
                            ok = planes.Add(pixel, static_cast<unsigned char>(std::min(255u, sum[pixel]))) &&
                                 ok;
                            sum[pixel] = 0;
                        }
            }
        }
        // Glyph order decides the plane order here, so it must match the order in which Cairo
        // draws them.
        if (!summed)
            for (const auto& coverage : glyphs)
                for (const auto& [pixel, a] : coverage)
                    ok = planes.Add(pixel, a) && ok;
        for (const auto& coverage : glyphs)
            for (const auto& entry : coverage)
                touched[entry.first] = -1;
    }
    // Released ahead of the check on ok, so success and failure share the same cleanup.
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    if (!ok)
        return false;

    // Each plane is cropped to its inked rectangle. Higher planes hold only overlaps, so their
    // layers are usually much smaller.
    for (const std::vector<unsigned char>& plane : planes.All()) {
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (plane[static_cast<size_t>(y) * width + x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            continue;
        Layer layer;
        // Back from scratch to layout coordinates: with all.left at -3 and the first ink in column
        // 3, the layer starts at x = 0. Negative corners are possible.
        layer.x = all.left + left;
        layer.y = all.top + top;
        layer.width = right - left + 1;
        layer.height = bottom - top + 1;
        // Rows are packed without padding, so the layer's stride is its own width, while the plane
        // is read with the full scratch width.
        layer.coverage.resize(static_cast<size_t>(layer.width) * layer.height);
        for (int y = 0; y < layer.height; ++y)
            std::memcpy(&layer.coverage[static_cast<size_t>(y) * layer.width],
                        &plane[static_cast<size_t>(top + y) * width + left],
                        static_cast<size_t>(layer.width));
        m_layers.push_back(std::move(layer));
    }
    return true;
}

} // namespace qmr::render
