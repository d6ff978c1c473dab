// stGpsMonDatas: the GPS monitor record of the setting parser's report 254, built by the unit.
#pragma once

#include "CQMRString.h"

// 0 the monitor's text, 1 not shown, 2-5 the satellites, latitude, longitude and speed values.
struct stGpsMonDatas {
    CQMRString strings[6];
};
