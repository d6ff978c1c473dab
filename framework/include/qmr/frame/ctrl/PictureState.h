// stPictureState: what a picture keeps of its own.
#pragma once

#include <QMRCtrlTypes.h>

struct IQMRImage;

struct stPictureState {
    static const GUID& Type() { return CTRLTYPE_PICTURE; }
    IQMRImage* bitmap = nullptr; // the bitmap it shows (a reference held), or null
};
