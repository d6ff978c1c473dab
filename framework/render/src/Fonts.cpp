// Fonts: a private fontconfig setup so the same text gives the same pixels on every machine.
#include "qmr/render/Fonts.h"

#include <qmr/text.h>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <cwctype>
#include <mutex>

namespace qmr::render {

namespace {

// Only the faces the texts fall back through (below), as the bootstrap installs them, whatever else the
// machine has: fewer faces for every font sort, and the same choice everywhere. No user or system
// configuration, no hinting, grey antialiasing.
const char kFontsConf[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/truetype/wqy</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont>
      <glob>*/LiberationSans-*.ttf</glob>
      <glob>*/wqy-microhei.ttc</glob>
      <glob>*/DejaVuSans.ttf</glob>
      <glob>*/DejaVuSans-Bold.ttf</glob>
    </acceptfont>
  </selectfont>
  <cachedir prefix="xdg">qmr-fontconfig</cachedir>
  <cachedir>/tmp/qmr-fontconfig</cachedir>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

// Liberation Sans has advance widths close to the UI face the layouts were made for. Chinese texts fall back
// to a CJK face, anything else to DejaVu Sans.
const char kFallbacks[] = "Liberation Sans,WenQuanYi Micro Hei,DejaVu Sans";

PangoFontMap* MakeFontMap() {
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontsConf), FcTrue) ||
        !FcConfigBuildFonts(config))
        OutputDebugStringW(L"[render] font setup incomplete: text may use other faces\r\n");
    // Current before the font map exists, so it never loads the system configuration alongside.
    FcConfigSetCurrent(config);
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    FcConfigDestroy(config); // the font map holds its own reference
    return map;
}

} // namespace

PangoFontMap* FontMap() {
    static std::once_flag once;
    static PangoFontMap* map = nullptr;
    std::call_once(once, [] { map = MakeFontMap(); });
    return map;
}

std::string FamilyListFor(const std::wstring& faceName) {
    std::wstring lower;
    for (wchar_t c : faceName)
        lower.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    if (lower.empty() || lower == L"tahoma")
        return kFallbacks;
    // Pango separates families with commas: a face name cannot add families of its own.
    std::string face = qmr::Utf8FromWide(faceName);
    for (char& c : face)
        if (c == ',')
            c = ' ';
    return face + "," + kFallbacks;
}

PangoFontDescription* DescribeFont(const LOGFONTW& font) {
    PangoFontDescription* desc = pango_font_description_new();
    WCHAR face[LF_FACESIZE + 1] = {};
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i] != 0; ++i)
        face[i] = font.lfFaceName[i];
    pango_font_description_set_family(desc, FamilyListFor(face).c_str());
    double px = 16.0;
    if (font.lfHeight > 0)
        px = font.lfHeight * 0.83; // cell height to em
    else if (font.lfHeight < 0)
        px = -static_cast<double>(font.lfHeight);
    if (px > 400)
        px = 400;
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    LONG weight = font.lfWeight == 0 ? 400 : font.lfWeight;
    if (weight < 100)
        weight = 100;
    if (weight > 1000)
        weight = 1000;
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

int MissingGlyphs(const std::wstring& text, const LOGFONTW& font) {
    PangoContext* context = pango_font_map_create_context(FontMap());
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = DescribeFont(font);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    std::string utf8 = qmr::Utf8FromWide(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    int missing = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    g_object_unref(context);
    return missing;
}

} // namespace qmr::render
