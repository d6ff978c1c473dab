// PageFont: the face every page and tip draws its text in, at a height and weight.
#pragma once

#include <windows.h>

LOGFONTW PageFont(LONG height, LONG weight);
