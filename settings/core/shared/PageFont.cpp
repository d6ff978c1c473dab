// PageFont: Tahoma, charset 1, quality 5.
#include "PageFont.h"

#include <cwchar>

LOGFONTW PageFont(LONG height, LONG weight) {
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = 1;
    font.lfQuality = 5;
    wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return font;
}
