// The MFC wide string class CString.
#pragma once

#include "windows.h"
