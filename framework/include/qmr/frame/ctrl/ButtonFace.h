// ButtonFace: which of a push or mark button's images its present state shows, for the renderer and the
// dumps alike.
#pragma once

#include <QMRCtrlState.h>
#include <QMRCtrlTypes.h>

#include <cstddef>

namespace qmr::frame {

// Image slots of a button, in SetCtrlImage order.
enum ButtonFaceSlot : size_t { kFaceNormal = 0, kFacePressed = 1, kFaceMarked = 2, kFaceDisabled = 3 };

// The slot the state asks for: disabled, else pressed, else marked (mark buttons), else normal.
inline size_t ButtonFaceSlotOf(const stCtrlState& s, bool marked) {
    if (!s.enabled)
        return kFaceDisabled;
    if (s.pressed)
        return kFacePressed;
    return marked ? kFaceMarked : kFaceNormal;
}

// The skin index the button draws now: its state's slot, else the normal face when that slot has no
// image; -1 when neither has one.
inline int ButtonFaceImage(const stCtrlState& s, bool marked) {
    auto at = [&s](size_t slot) {
        const bool has = slot < s.images.size() && s.images[slot] >= 0 && s.images[slot] != IMAGE_INDEX_NONE;
        return has ? s.images[slot] : -1;
    };
    const int face = at(ButtonFaceSlotOf(s, marked));
    return face >= 0 ? face : at(kFaceNormal);
}

} // namespace qmr::frame
