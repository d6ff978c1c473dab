// ATL's registry key class CRegKey.
#pragma once

#include "windows.h"
