// Rectangle helpers shared by both plug-ins.
#pragma once

#include <windows.h>

// Sets rect to left, top, left + width, top + height; pages give fixed control rectangles this way.
void SetRectFromSize(RECT* rect, int left, int top, int width, int height);
