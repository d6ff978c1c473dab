// The COM run time for in-process servers.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "unknwn.h"
