// Fonts: the pinned font setup (private fontconfig, Tahoma mapped to a metric-compatible free face with a
// CJK fallback) and the Pango font map every renderer shares.
#pragma once

#include <windows.h>

#include <string>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoFontDescription PangoFontDescription;

namespace qmr::render {

// The process-wide font map built on the pinned configuration (made on first use).
PangoFontMap* FontMap();
// Families a face name resolves to, in fallback order, as a Pango family list.
std::string FamilyListFor(const std::wstring& faceName);
// A Pango description for a LOGFONTW: positive heights are cell heights (em = 0.8 x cell), negative
// heights character heights; weight 0 means 400. The caller frees it with pango_font_description_free.
PangoFontDescription* DescribeFont(const LOGFONTW& font);
// Glyphs the pinned fonts lack for a text in a font (0 when every character can be drawn).
int MissingGlyphs(const std::wstring& text, const LOGFONTW& font);

} // namespace qmr::render
