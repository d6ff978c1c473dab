// GlyphLayers: a Pango layout's glyphs rasterised once as coverage layers that, drawn in order, give the
// pixels Pango and Cairo draw.
#pragma once

#include <cstddef>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace qmr::render {

// Cairo draws a run's glyphs one after another (OVER each), or, where their boxes overlap, through one
// mask that adds them up. Where glyph edges share a pixel, one combined coverage would round differently,
// so each pixel keeps its glyphs' coverages in drawing order: layer 0 the first, layer 1 the second, ...
class GlyphLayers {
public:
    struct Layer {
        int x = 0; // corner from the layout's origin
        int y = 0;
        int width = 0;
        int height = 0;
        std::vector<unsigned char> coverage; // width x height, one byte a pixel
    };

    // Rasterises the layout (for an image surface, identity matrix). False when a glyph cannot be drawn
    // this way (a missing glyph's box, a decoration, a glyph drawn outside its extents).
    bool Build(PangoLayout* layout);

    const std::vector<Layer>& Layers() const { return m_layers; }
    size_t Bytes() const;

private:
    std::vector<Layer> m_layers;
};

} // namespace qmr::render
