// Renderer: change detection over the display lists and clipped repaint; each type paints itself (paint/).
#include "qmr/render/Renderer.h"

#include "PixelRuns.h"
#include "TextPainter.h"
#include "paint/Canvas.h"
#include "paint/CtrlPainters.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace qmr::render {

namespace {

// Keeps a frame up to date by repainting one rectangle that covers what changed since the last
// call. Update compares the drawn controls with those remembered from before, joins the old and
// new areas of the differing ones with the pending invalidations, and clips the result to the
// frame. Paint then clears that area and redraws the controls touching it in list order, later
// ones on top. Update and Paint share IsDrawn and DrawnRect, so that what is tracked matches what
// is painted.
RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
// Right and bottom edges are exclusive: a rectangle ending at x = 10 does not overlap one starting
// there.
bool Overlaps(const RECT& a, const RECT& b) {
    return !Empty(a) && !Empty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

} // namespace

bool IsDrawn(const stCtrlState& s) {
    return s.visible && s.pageShown && s.attached && !Empty(s.rect);
}

// Members are initialised in declaration order, so m_width and m_height must be declared before
// m_surface, which is created from the clamped values.
Renderer::Renderer(int width, int height)
    : m_width(std::clamp(width, 1, 4096)), m_height(std::clamp(height, 1, 4096)),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height)),
      m_text(std::make_unique<TextPainter>()) {
    cairo_t* cr = cairo_create(m_surface);
    SetColor(cr, kBackground);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Renderer::~Renderer() {
    cairo_surface_destroy(m_surface);
}

void Renderer::Invalidate(const RECT& area) {
    // Areas grow into one bounding box: {0,0,10,10} and {90,90,100,100} become {0,0,100,100}. It
    // may reach outside the frame, as Update clips it.
    m_pending = Union(m_pending, area);
}

namespace {

// The area a control paints: its rectangle, widened by what its type paints outside it.
// A text rectangle may lie beside the control (a check box's caption): the text is drawn there too.
RECT DrawnRect(const stCtrlState& s) {
    RECT r = s.rect;
    const CtrlPainter* painter = PainterFor(s.type);
    if (painter != nullptr && painter->overhang != nullptr) {
        // A margin of 2 turns {10,10,50,30} into {8,8,52,32}. A painter that draws further out
        // than its overhang says would leave remains when the control moves.
        const LONG margin = painter->overhang(s);
        r = {r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
    }
    if (!Empty(s.textRect) && !s.text.empty())
        r = {std::min(r.left, s.textRect.left), std::min(r.top, s.textRect.top),
             std::max(r.right, s.textRect.right), std::max(r.bottom, s.textRect.bottom)};
    return r;
}

} // namespace

RECT Renderer::Update(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers) {
    // The pending area is taken over and reset, so an invalidation counts for one update.
    RECT dirty = m_pending;
    m_pending = {};
    std::map<const IQMRCtrlBase*, Drawn> now;
    const IQMRCtrlBase* below = nullptr;
    for (const auto* list : layers) {
        if (list == nullptr)
            continue;
        for (IQMRCtrlBase* ctrl : *list) {
            // Skipped controls do not become the "below" of the next one, so hiding a control also
            // marks its upper neighbour as changed.
            const stCtrlState* s = ctrl != nullptr ? ctrl->GetCtrlState() : nullptr;
            if (s == nullptr || !IsDrawn(*s))
                continue;
            // The control drawn just below is compared too, so a change of order repaints.
            Drawn d{DrawnRect(*s), s->revision, below};
            // The chain runs on across the lists. Going from A, B, C to A, C, B gives both B and C
            // a new lower neighbour, so both are repainted.
            below = ctrl;
            auto old = m_drawn.find(ctrl);
            // A new control dirties its own area. A changed one dirties its old area as well, to
            // erase it there. A move or resize is noticed through the revision alone, so it must
            // change that number.
            if (old == m_drawn.end())
                dirty = Union(dirty, d.rect);
            else if (old->second.revision != d.revision || old->second.below != d.below)
                dirty = Union(dirty, Union(old->second.rect, d.rect));
            now[ctrl] = std::move(d);
        }
    }
    // Controls that were drawn before and are not now leave an area to clear. The old pointers
    // serve as keys and are not dereferenced here, so the control itself may already be gone.
    for (const auto& [ctrl, d] : m_drawn)
        if (now.find(ctrl) == now.end())
            dirty = Union(dirty, d.rect);
    m_drawn = std::move(now);
    RECT screen = {0, 0, m_width, m_height};
    RECT area = {std::max(dirty.left, screen.left), std::max(dirty.top, screen.top),
                 std::min(dirty.right, screen.right), std::min(dirty.bottom, screen.bottom)};
    // The new state is already stored at this point, so a change wholly outside the frame is not
    // reported again.
    if (Empty(area))
        return {};
    Paint(layers, area);
    return area;
}

void Renderer::DrawAll(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers) {
    Invalidate({0, 0, m_width, m_height});
    // With nothing remembered, every drawn control counts as new.
    m_drawn.clear();
    Update(layers);
}

void Renderer::Paint(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers, const RECT& area) {
    // Images and text go straight into the pixels; Cairo draws the shapes, clipped to the area.
    cairo_surface_flush(m_surface);
    PixelTarget frame;
    frame.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    // Cairo gives the stride in bytes, whereas PixelTarget counts 32-bit pixels.
    frame.stride = cairo_image_surface_get_stride(m_surface) / 4;
    frame.clip = area;
    const uint32_t background = 0xFF000000u | static_cast<uint32_t>(GetRValue(kBackground)) << 16 |
                                static_cast<uint32_t>(GetGValue(kBackground)) << 8 | GetBValue(kBackground);
    // One row filled, the others copied from it (a copy is far quicker than a plain fill loop).
    uint32_t* first = frame.pixels + static_cast<ptrdiff_t>(area.top) * frame.stride + area.left;
    // The area must be non-empty and inside the frame, as these writes are not clipped; Update
    // ensures both.
    std::fill_n(first, W(area), background);
    for (LONG y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(frame.pixels + static_cast<ptrdiff_t>(y) * frame.stride + area.left, first,
                    static_cast<size_t>(W(area)) * sizeof(uint32_t));
    cairo_t* cr = cairo_create(m_surface);
    cairo_rectangle(cr, area.left, area.top, W(area), H(area));
    cairo_clip(cr);
    for (const auto* list : layers) {
        if (list == nullptr)
            continue;
        for (IQMRCtrlBase* ctrl : *list) {
            const stCtrlState* s = ctrl != nullptr ? ctrl->GetCtrlState() : nullptr;
            // The widened rectangle is tested, so a control is redrawn even if just its overhang
            // or caption reaches into the area.
            if (s == nullptr || !IsDrawn(*s) || !Overlaps(DrawnRect(*s), area))
                continue;
            DrawCtrl(cr, frame, *s);
        }
    }
    cairo_destroy(cr);
    // Pixels were also written without Cairo, so it must drop anything it cached about them.
    cairo_surface_mark_dirty(m_surface);
    cairo_surface_flush(m_surface);
}

void Renderer::DrawCtrl(cairo_t* cr, const PixelTarget& frame, const stCtrlState& s) {
    const CtrlPainter* painter = PainterFor(s.type);
    // A control type without a painter shows nothing, though Update still tracks its rectangle.
    if (painter == nullptr)
        return;
    Canvas canvas(cr, frame, DrawnRect(s));
    painter->paint(PaintContext{s, m_skins, *m_text, canvas, m_textLog});
}

uint32_t Renderer::Pixel(int x, int y) const {
    // Outside the frame the result is 0, the same as for a black pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    uint32_t px;
    std::memcpy(&px, data + y * stride + x * 4, 4);
    return px & 0xFFFFFF;
}

bool Renderer::WritePng(const std::string& path, std::string& error) const {
    cairo_surface_flush(m_surface);
    cairo_status_t status = cairo_surface_write_to_png(m_surface, path.c_str());
    // The error text is set on failure alone and is otherwise left as it was.
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace qmr::render
