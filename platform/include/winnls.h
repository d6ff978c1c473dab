// Code-page conversion (the ANSI code page is UTF-8 here).
#pragma once

#include "windef.h"
#include "winerror.h"
