// kTheme: the fallback look's colours (BGR).
#include "Theme.h"

namespace qmr::render {

const Theme kTheme = {
    0xE6E2DC, // text: light grey
    0x7A736C, // textDim
    0x3A302A, // face
    0x8A5A24, // faceDown: blue
    0xF0A040, // accent: blue
    0x4A403A, // line
};

} // namespace qmr::render
