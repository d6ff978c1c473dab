// CRect, CPoint and CSize value types.
#pragma once

#include "windows.h"
