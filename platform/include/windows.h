// The unit's <windows.h>: every kernel, window, registry and COM service the plug-ins use.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winuser.h"
#include "winreg.h"
#include "winnls.h"
#include "objbase.h"
