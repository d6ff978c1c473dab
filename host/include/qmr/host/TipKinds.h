// TipKinds: the tip kinds the tip strip has (WM_TIP_COMMAND), for the script's warning and the window's keys.
#pragma once

#include <string>

namespace qmr::host {

class TipKinds {
public:
    // Whether the tip strip has a tip of this kind (0, no tip, is not one).
    static bool Known(int kind);
    // "1, 2, 4-9, ..." for messages.
    static std::string List();
};

} // namespace qmr::host
