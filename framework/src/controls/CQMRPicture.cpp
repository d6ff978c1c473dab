// CQMRPicture: CTRLCMD_SETBITMAP keeps a reference to the bitmap it shows.
#include "CQMRPicture.h"

CQMRPicture::~CQMRPicture() {
    if (Own().bitmap)
        Own().bitmap->Release();
}

LRESULT CQMRPicture::Command(UINT command, WPARAM wParam, LPARAM lParam) {
    if (command == CTRLCMD_SETBITMAP) {
        auto* bitmap = reinterpret_cast<IQMRImage*>(wParam);
        if (bitmap)
            bitmap->AddRef();
        if (Own().bitmap)
            Own().bitmap->Release();
        EditOwn().bitmap = bitmap;
        return 0;
    }
    if (command == CTRLCMD_SETUP772) {
        Edit().options[command] = {wParam, lParam};
        return 0;
    }
    return CQMRCtrl::Command(command, wParam, lParam);
}

void CQMRPicture::OnRelease(POINT pt, bool inside) {
    CQMRCtrl::OnRelease(pt, inside);
    if (inside)
        Report(CTRLEVT_POINT_UP, static_cast<UINT>(MAKELONG(pt.x, pt.y)));
}

void CQMRPicture::Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail) {
    using qmr::frame::CtrlDetail;
    const stPictureState& own = s.Of<stPictureState>();
    if (detail == CtrlDetail::Full) {
        j.Bool("bitmap", own.bitmap != nullptr);
    }
}
