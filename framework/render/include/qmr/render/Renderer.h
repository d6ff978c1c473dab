// Renderer: draws display lists of framework controls into a frame, redrawing only what changed.
#pragma once

#include <QMRCtrlBase.h>
#include <QMRCtrlState.h>

#include "DrawnText.h"
#include "SkinImages.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace qmr::render {

class TextPainter;
struct PixelTarget;

// Screen size of the unit.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
// What the screen shows where no control draws.
constexpr COLORREF kBackground = 0x1A1210; // BGR: a deep blue-black

// Image and colour indexes per control type (images: SetCtrlImage order; colours: SetCtrlColors order).
// A missing image (IMAGE_INDEX_NONE, absent, unreadable) falls back as noted, else nothing is drawn.
//   button:      images 0 normal, 1 pressed (-> 0), 2 -, 3 disabled (-> 0); colours 0 normal, 1 pressed,
//                3 disabled (-> colour 0, else the dimmed text colour, never the accent)
//   mark button: images 0 normal, 1 pressed (-> 0), 2 marked (-> 0), 3 disabled (-> 0); colours as a
//                button, 2 marked (both: <qmr/frame/ctrl/ButtonFace.h>, which the dumps share)
//   check box:   images 0 unchecked, 1 checked, 2 pressed (-> the state's), 3 disabled (-> the state's);
//                colours 0 normal, 2 disabled
//   label, text box, spin list, picture: image 0 background; colours 0 text, 2 disabled text
//   picture:     its bitmap (CTRLCMD_SETBITMAP) when set, over image 0
//   slider:      images 0 track, 1 thumb, 2 pressed thumb (-> 1), 3 filled track up to the thumb;
//                horizontal: minimum at the left; vertical: minimum at the bottom, except a list's scroll
//                bar (SLIDERCMD_BINDLIST), whose minimum (the first row) is at the top; six images are a
//                position indicator: 0-2 the track, 3 the thumb (4 pressed), no fill, minimum at the top
//   list:        images 0 background, 1 row, 2 selected row (-> 1), 3 marked-row mark;
//                colours 0 row text, 1 selected row text
//   point grid:  image 0 background; points (screen coordinates) in colour 0, the selected cell
//                ringed in the grid colour (GRIDCMD_SETCOLOR)
// Without images a button, check box, slider, spin list and list draw plain shapes so they stay visible.
enum ImageSlot : int { kImgNormal = 0, kImgPressed = 1, kImgThird = 2, kImgDisabled = 3 };

class Renderer {
public:
    // A frame of the given size, filled with the background.
    explicit Renderer(int width = kScreenWidth, int height = kScreenHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Layers bottom first (each a display list, bottom first). Redraws what changed since the last call:
    // the old and new rectangles of every control whose drawn state changed, appeared or went, plus
    // whatever Invalidate marked. Answers the area redrawn (empty when nothing changed).
    RECT Update(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers);
    // Draws the whole frame again regardless of changes.
    void DrawAll(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers);
    // Marks an area to redraw on the next Update (the host's InvalidateRect).
    void Invalidate(const RECT& area);

    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0x00RRGGBB at a pixel (tests).
    uint32_t Pixel(int x, int y) const;
    // Writes the frame as PNG (host path); false with a reason.
    bool WritePng(const std::string& path, std::string& error) const;

    SkinImages& Skins() { return m_skins; }
    // Every text the following paints draw is appended here, with its laid-out size (null: none).
    void RecordTexts(std::vector<DrawnText>* log) { m_textLog = log; }

private:
    struct Drawn {
        RECT rect;
        uint32_t revision;         // the state's revision when drawn
        const IQMRCtrlBase* below; // the control drawn just below it
    };
    void Paint(const std::vector<const std::vector<IQMRCtrlBase*>*>& layers, const RECT& area);
    void DrawCtrl(cairo_t* cr, const PixelTarget& frame, const stCtrlState& s);

    int m_width;
    int m_height;
    cairo_surface_t* m_surface = nullptr;
    SkinImages m_skins;
    std::unique_ptr<TextPainter> m_text;
    std::map<const IQMRCtrlBase*, Drawn> m_drawn;
    RECT m_pending = {};
    std::vector<DrawnText>* m_textLog = nullptr;
};

// Whether a control is drawn: shown, on a shown page and attached.
bool IsDrawn(const stCtrlState& state);

} // namespace qmr::render
