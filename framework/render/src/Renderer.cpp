// Renderer: change detection over the display lists, clipped repaint, and each control type's look.
#include "qmr/render/Renderer.h"

#include "TextPainter.h"

#include "qmr/render/DrawText.h"
#include "qmr/render/RenderImage.h"

#include <QMRCtrlTypes.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qmr::render {

namespace {

constexpr COLORREF kText = 0xE6E2DC;     // light grey text
constexpr COLORREF kTextDim = 0x7A736C;  // disabled text
constexpr COLORREF kFace = 0x3A302A;     // plain control face
constexpr COLORREF kFaceDown = 0x8A5A24; // pressed face (blue)
constexpr COLORREF kAccent = 0xF0A040;   // blue accent
constexpr COLORREF kLine = 0x4A403A;     // separators
constexpr int kCheckTextInset = 8;       // text over a check box's picture starts this far in

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, COLORREF c) {
    SetColor(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

int W(const RECT& r) {
    return r.right - r.left;
}
int H(const RECT& r) {
    return r.bottom - r.top;
}
bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
bool Overlaps(const RECT& a, const RECT& b) {
    return !Empty(a) && !Empty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

COLORREF ColorAt(const stCtrlState& s, size_t index, size_t fallback, COLORREF otherwise) {
    if (index < s.colors.size())
        return s.colors[index];
    if (fallback < s.colors.size())
        return s.colors[fallback];
    return otherwise;
}

const RECT& TextArea(const stCtrlState& s) {
    return Empty(s.textRect) ? s.rect : s.textRect;
}

void Put(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}
template <typename T> void Put(std::string& key, const T& value) {
    Put(key, &value, sizeof value);
}
void Put(std::string& key, const std::wstring& text) {
    Put(key, text.size());
    Put(key, text.data(), text.size() * sizeof(wchar_t));
}

} // namespace

bool IsDrawn(const stCtrlState& s) {
    return s.visible && s.pageShown && s.attached && !Empty(s.rect);
}

std::string StateKey(const stCtrlState& s) {
    std::string key;
    Put(key, s.type);
    Put(key, s.rect);
    Put(key, s.textRect);
    Put(key, s.enabled);
    Put(key, s.pressed);
    Put(key, s.text);
    Put(key, s.hasFont);
    if (s.hasFont)
        Put(key, s.font);
    Put(key, s.textFormat);
    Put(key, s.colors.size());
    Put(key, s.colors.data(), s.colors.size() * sizeof(COLORREF));
    Put(key, s.skinPath);
    Put(key, s.images.size());
    Put(key, s.images.data(), s.images.size() * sizeof(int));
    Put(key, s.labelStyle);
    Put(key, s.checked);
    Put(key, s.marked);
    Put(key, s.bitmap);
    Put(key, s.sliderMin);
    Put(key, s.sliderMax);
    Put(key, s.sliderValue);
    Put(key, s.sliderVertical);
    Put(key, s.spinItems.size());
    if (s.spinCur >= 0 && static_cast<size_t>(s.spinCur) < s.spinItems.size())
        Put(key, s.spinItems[static_cast<size_t>(s.spinCur)]);
    Put(key, s.spinCur);
    Put(key, s.listColumns.size());
    for (const auto& c : s.listColumns) {
        Put(key, c.width);
        Put(key, c.format);
    }
    Put(key, s.listRows.size());
    for (const auto& row : s.listRows) {
        Put(key, row.marked);
        Put(key, row.cells.size());
        for (const auto& cell : row.cells)
            Put(key, cell);
    }
    Put(key, s.listSel);
    Put(key, s.listTop);
    Put(key, s.listItemHeight);
    Put(key, s.gridPoints.size());
    Put(key, s.gridPoints.data(), s.gridPoints.size() * sizeof(POINT));
    Put(key, s.gridPointSize);
    Put(key, s.gridSel);
    Put(key, s.gridColor);
    Put(key, s.boxText);
    return key;
}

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
    m_pending = Union(m_pending, area);
}

namespace {

// The area a control paints: its rectangle, and for a point grid the points and selection ring that sit on
// its edges, which pages lay out from the rectangle's own border.
// A text rectangle may lie beside the control (a check box's caption): the text is drawn there too.
RECT DrawnRect(const stCtrlState& s) {
    RECT r = s.rect;
    if (IsEqualGUID(s.type, CTRLTYPE_POINTGRID)) {
        const LONG margin = (s.gridPointSize > 0 ? s.gridPointSize : 4) / 2 + 6;
        r = {r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
    }
    if (!Empty(s.textRect) && !s.text.empty())
        r = {std::min(r.left, s.textRect.left), std::min(r.top, s.textRect.top),
             std::max(r.right, s.textRect.right), std::max(r.bottom, s.textRect.bottom)};
    return r;
}

} // namespace

RECT Renderer::Update(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers) {
    RECT dirty = m_pending;
    m_pending = {};
    std::map<const IQMRCtrlBase*, Drawn> now;
    const IQMRCtrlBase* below = nullptr;
    for (const auto* list : layers) {
        if (list == nullptr)
            continue;
        for (IQMRCtrlBase* ctrl : *list) {
            const stCtrlState* s = ctrl != nullptr ? ctrl->GetCtrlState() : nullptr;
            if (s == nullptr || !IsDrawn(*s))
                continue;
            // The control drawn just below is part of the key, so a change of order repaints too.
            Drawn d{DrawnRect(*s), StateKey(*s)};
            Put(d.key, below);
            below = ctrl;
            auto old = m_drawn.find(ctrl);
            if (old == m_drawn.end())
                dirty = Union(dirty, d.rect);
            else if (old->second.key != d.key)
                dirty = Union(dirty, Union(old->second.rect, d.rect));
            now[ctrl] = std::move(d);
        }
    }
    for (const auto& [ctrl, d] : m_drawn)
        if (now.find(ctrl) == now.end())
            dirty = Union(dirty, d.rect);
    m_drawn = std::move(now);
    RECT screen = {0, 0, m_width, m_height};
    RECT area = {std::max(dirty.left, screen.left), std::max(dirty.top, screen.top),
                 std::min(dirty.right, screen.right), std::min(dirty.bottom, screen.bottom)};
    if (Empty(area))
        return {};
    Paint(layers, area);
    return area;
}

void Renderer::DrawAll(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers) {
    Invalidate({0, 0, m_width, m_height});
    m_drawn.clear();
    Update(layers);
}

void Renderer::Paint(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers, const RECT& area) {
    cairo_t* cr = cairo_create(m_surface);
    cairo_rectangle(cr, area.left, area.top, W(area), H(area));
    cairo_clip(cr);
    SetColor(cr, kBackground);
    cairo_paint(cr);
    for (const auto* list : layers) {
        if (list == nullptr)
            continue;
        for (IQMRCtrlBase* ctrl : *list) {
            const stCtrlState* s = ctrl != nullptr ? ctrl->GetCtrlState() : nullptr;
            if (s == nullptr || !IsDrawn(*s) || !Overlaps(DrawnRect(*s), area))
                continue;
            cairo_save(cr);
            DrawCtrl(cr, *s);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_surface);
}

namespace {

// Draws an image at its own size from the point, inside the clip the caller set.
void Blit(cairo_t* cr, RenderImage* image, double x, double y) {
    if (image == nullptr)
        return;
    cairo_set_source_surface(cr, image->Surface(), x, y);
    cairo_paint(cr);
}

} // namespace

void Renderer::DrawCtrl(cairo_t* cr, const stCtrlState& s) {
    const RECT& r = s.rect;
    const RECT clip = DrawnRect(s);
    cairo_rectangle(cr, clip.left, clip.top, W(clip), H(clip));
    cairo_clip(cr);
    auto img = [&](size_t slot) -> RenderImage* {
        return slot < s.images.size() ? m_skins.Get(s.skinPath, s.images[slot]) : nullptr;
    };
    const LOGFONTW* font = s.hasFont ? &s.font : nullptr;
    auto text = [&](const std::wstring& t, const RECT& area, COLORREF c, UINT fallbackFormat) {
        // The control's drawn area (its rectangle and text rectangle) clips its text, DT_NOCLIP or not.
        m_text->Draw(cr, t, area, font, s.textFormat != 0 ? s.textFormat : fallbackFormat, c);
    };
    const UINT kLine1 = kDtSingleLine | kDtVCenter;

    if (IsEqualGUID(s.type, CTRLTYPE_BUTTON) || IsEqualGUID(s.type, CTRLTYPE_MARKBUTTON)) {
        bool mark = IsEqualGUID(s.type, CTRLTYPE_MARKBUTTON) && s.marked != 0;
        RenderImage* face = nullptr;
        if (!s.enabled)
            face = img(kImgDisabled);
        else if (s.pressed)
            face = img(kImgPressed);
        else if (mark)
            face = img(kImgThird);
        if (face == nullptr)
            face = img(kImgNormal);
        if (face != nullptr) {
            Blit(cr, face, r.left, r.top);
        } else if (s.images.empty()) {
            SetColor(cr, s.pressed ? kFaceDown : kFace);
            RoundRect(cr, r.left + 1, r.top + 1, W(r) - 2, H(r) - 2, 8);
            cairo_fill(cr);
            if (mark || !s.enabled) {
                SetColor(cr, kAccent);
                cairo_set_line_width(cr, 2);
                RoundRect(cr, r.left + 2, r.top + 2, W(r) - 4, H(r) - 4, 7);
                cairo_stroke(cr);
            }
        }
        COLORREF c = ColorAt(s, 0, 0, kText);
        if (!s.enabled)
            c = ColorAt(s, 3, 0, kAccent);
        else if (s.pressed)
            c = ColorAt(s, 1, 0, kText);
        else if (mark)
            c = ColorAt(s, 2, 0, kAccent);
        text(s.text, TextArea(s), c, kLine1 | kDtCenter);
    } else if (IsEqualGUID(s.type, CTRLTYPE_CHECKBOX)) {
        bool on = s.checked != 0;
        RenderImage* face = nullptr;
        if (!s.enabled)
            face = img(kImgDisabled);
        else if (s.pressed)
            face = img(kImgThird);
        if (face == nullptr)
            face = img(on ? 1 : 0);
        if (face != nullptr) {
            Blit(cr, face, r.left, r.top);
            // One picture for both states: the box draws its state over it.
            const bool oneFace = s.images.size() >= 2 && s.images[0] == s.images[1];
            if (oneFace && on && s.enabled && !s.pressed) {
                cairo_set_source_rgba(cr, GetRValue(kAccent) / 255.0, GetGValue(kAccent) / 255.0,
                                      GetBValue(kAccent) / 255.0, 0.28);
                RoundRect(cr, r.left + 1, r.top + 1, W(r) - 2, H(r) - 2, 6);
                cairo_fill_preserve(cr);
                SetColor(cr, kAccent);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
        } else if (s.images.empty()) {
            double side = std::min(H(r) - 8, 30);
            double bx = r.left + 4, by = r.top + (H(r) - side) / 2;
            SetColor(cr, s.enabled ? kText : kTextDim);
            cairo_set_line_width(cr, 2);
            RoundRect(cr, bx + 1, by + 1, side - 2, side - 2, 4);
            cairo_stroke(cr);
            if (on) {
                SetColor(cr, s.enabled ? kAccent : kTextDim);
                cairo_set_line_width(cr, 4);
                cairo_move_to(cr, bx + side * 0.22, by + side * 0.52);
                cairo_line_to(cr, bx + side * 0.42, by + side * 0.74);
                cairo_line_to(cr, bx + side * 0.80, by + side * 0.28);
                cairo_stroke(cr);
            }
        }
        // Text over the box's picture keeps clear of its left edge.
        RECT area = TextArea(s);
        if (face != nullptr && Empty(s.textRect))
            area.left += kCheckTextInset;
        text(s.text, area, s.enabled ? ColorAt(s, 0, 0, kText) : ColorAt(s, 2, 0, kTextDim), kLine1);
    } else if (IsEqualGUID(s.type, CTRLTYPE_PICTURE)) {
        RenderImage* bitmap = RenderImage::Of(s.bitmap);
        Blit(cr, img(0), r.left, r.top);
        Blit(cr, bitmap, r.left, r.top);
        text(s.text, TextArea(s), ColorAt(s, 0, 0, kText), kLine1 | kDtCenter);
    } else if (IsEqualGUID(s.type, CTRLTYPE_LABEL) || IsEqualGUID(s.type, CTRLTYPE_TEXTBOX)) {
        Blit(cr, img(0), r.left, r.top);
        const std::wstring& t =
            IsEqualGUID(s.type, CTRLTYPE_TEXTBOX) && !s.boxText.empty() ? s.boxText : s.text;
        text(t, TextArea(s), s.enabled ? ColorAt(s, 0, 0, kText) : ColorAt(s, 2, 0, kTextDim), kLine1);
    } else if (IsEqualGUID(s.type, CTRLTYPE_SPINLIST)) {
        RenderImage* face = img(0);
        if (face != nullptr) {
            Blit(cr, face, r.left, r.top);
        } else if (s.images.empty()) {
            SetColor(cr, kFace);
            RoundRect(cr, r.left + 1, r.top + 1, W(r) - 2, H(r) - 2, 6);
            cairo_fill(cr);
        }
        if (s.spinCur >= 0 && static_cast<size_t>(s.spinCur) < s.spinItems.size())
            text(s.spinItems[static_cast<size_t>(s.spinCur)], TextArea(s),
                 s.enabled ? ColorAt(s, 0, 0, kText) : ColorAt(s, 2, 0, kTextDim), kLine1 | kDtCenter);
    } else if (IsEqualGUID(s.type, CTRLTYPE_SLIDER)) {
        double span = s.sliderMax > s.sliderMin ? s.sliderMax - s.sliderMin : 0;
        double frac = span > 0 ? std::clamp((s.sliderValue - s.sliderMin) / span, 0.0, 1.0) : 0.0;
        // Six images are a track and a thumb in three states each (a position indicator, no fill).
        const bool sixImages = s.images.size() == 6;
        RenderImage* track = img(0);
        RenderImage* thumb = sixImages                        ? img(s.pressed ? 4 : 3)
                             : s.pressed && img(2) != nullptr ? img(2)
                                                              : img(1);
        RenderImage* fill = sixImages ? nullptr : img(3);
        bool vertical = s.sliderVertical;
        double tw = thumb != nullptr ? thumb->Width() : (vertical ? W(r) : 18);
        double th = thumb != nullptr ? thumb->Height() : (vertical ? std::max(24, H(r) / 8) : H(r));
        double tx = vertical ? r.left + (W(r) - tw) / 2 : std::round(r.left + frac * (W(r) - tw));
        // A list's scroll bar and a position indicator run down from the top; a level slider rises with
        // its value.
        double down = s.boundListId != 0 || sixImages ? frac : 1.0 - frac;
        double ty = vertical ? std::round(r.top + down * (H(r) - th)) : r.top + (H(r) - th) / 2;
        bool plain = s.images.empty();
        if (track != nullptr) {
            Blit(cr, track, r.left, r.top);
        } else if (plain) {
            SetColor(cr, kLine);
            if (vertical)
                RoundRect(cr, r.left + W(r) / 2.0 - 3, r.top, 6, H(r), 3);
            else
                RoundRect(cr, r.left, r.top + H(r) / 2.0 - 3, W(r), 6, 3);
            cairo_fill(cr);
        }
        if (!sixImages && (fill != nullptr || plain)) {
            cairo_save(cr);
            if (vertical && s.boundListId != 0)
                cairo_rectangle(cr, r.left, r.top, W(r), ty + th / 2 - r.top);
            else if (vertical)
                cairo_rectangle(cr, r.left, ty + th / 2, W(r), r.bottom - (ty + th / 2));
            else
                cairo_rectangle(cr, r.left, r.top, tx + tw / 2 - r.left, H(r));
            cairo_clip(cr);
            if (fill != nullptr) {
                Blit(cr, fill, r.left, r.top);
            } else if (s.enabled) {
                SetColor(cr, kAccent);
                if (vertical)
                    RoundRect(cr, r.left + W(r) / 2.0 - 3, r.top, 6, H(r), 3);
                else
                    RoundRect(cr, r.left, r.top + H(r) / 2.0 - 3, W(r), 6, 3);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        if (thumb != nullptr) {
            Blit(cr, thumb, tx, ty);
        } else if (plain) {
            SetColor(cr, s.pressed ? kAccent : (s.enabled ? kText : kTextDim));
            RoundRect(cr, tx, ty, tw, th, 5);
            cairo_fill(cr);
        }
    } else if (IsEqualGUID(s.type, CTRLTYPE_LIST)) {
        Blit(cr, img(0), r.left, r.top);
        int rowH = std::max(1, s.listItemHeight);
        int first = std::max(0, s.listTop);
        for (size_t i = static_cast<size_t>(first); i < s.listRows.size(); ++i) {
            int y = r.top + static_cast<int>(i - static_cast<size_t>(first)) * rowH;
            if (y >= r.bottom)
                break;
            bool selected = static_cast<int>(i) == s.listSel;
            RenderImage* rowImg = selected && img(2) != nullptr ? img(2) : img(1);
            if (rowImg != nullptr) {
                Blit(cr, rowImg, r.left, y);
            } else if (s.images.size() < 2) {
                if (selected)
                    FillRect(cr, r.left, y, W(r), rowH, kFaceDown);
                FillRect(cr, r.left + 6, y + rowH - 1, W(r) - 12, 1, kLine);
            }
            const stListRowState& row = s.listRows[i];
            COLORREF c = selected ? ColorAt(s, 1, 0, kText) : ColorAt(s, 0, 0, kText);
            int x = r.left;
            size_t columns = std::max<size_t>(1, s.listColumns.size());
            for (size_t col = 0; col < columns && col < row.cells.size(); ++col) {
                int cw = s.listColumns.empty() ? W(r) : s.listColumns[col].width;
                UINT format = s.listColumns.empty() ? 0 : static_cast<UINT>(s.listColumns[col].format);
                format = (format & (kDtCenter | kDtRight)) | kLine1 | kDtEndEllipsis;
                RECT cell = {x + 10, y, x + cw - 10, y + rowH};
                m_text->Draw(cr, row.cells[col], cell, font, format, c);
                x += cw;
            }
            if (row.marked) {
                RenderImage* mark = img(3);
                if (mark != nullptr) {
                    Blit(cr, mark, r.right - mark->Width() - 8, y + (rowH - mark->Height()) / 2.0);
                } else {
                    SetColor(cr, kAccent);
                    cairo_arc(cr, r.right - 20, y + rowH / 2.0, 6, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
            }
        }
    } else if (IsEqualGUID(s.type, CTRLTYPE_POINTGRID)) {
        Blit(cr, img(0), r.left, r.top);
        double size = s.gridPointSize > 0 ? s.gridPointSize : 4;
        // Points are in screen coordinates, as pages add them (they lay the grid out from the control's
        // rectangle); the selected cell is ringed in the grid colour.
        COLORREF c = ColorAt(s, 0, 0, kText);
        COLORREF mark = s.gridColor != 0 ? s.gridColor : kAccent;
        for (size_t i = 0; i < s.gridPoints.size(); ++i) {
            double px = s.gridPoints[i].x, py = s.gridPoints[i].y;
            SetColor(cr, c);
            cairo_rectangle(cr, px - size / 2, py - size / 2, size, size);
            cairo_fill(cr);
            if (static_cast<int>(i) == s.gridSel) {
                SetColor(cr, mark);
                cairo_set_line_width(cr, 2);
                cairo_rectangle(cr, px - size / 2 - 4, py - size / 2 - 4, size + 8, size + 8);
                cairo_stroke(cr);
            }
        }
    }
}

uint32_t Renderer::Pixel(int x, int y) const {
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
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace qmr::render
