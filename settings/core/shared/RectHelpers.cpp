// Rectangle helpers shared by both plug-ins.
#include "RectHelpers.h"

void SetRectFromSize(RECT* rect, int left, int top, int width, int height) {
    if (rect == NULL)
        return;
    rect->left = left;
    rect->top = top;
    rect->right = left + width;
    rect->bottom = top + height;
}
