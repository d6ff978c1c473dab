// CStringArray and CArray.
#pragma once

#include "windows.h"
