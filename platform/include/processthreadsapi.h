// Threads and their priorities.
#pragma once

#include "windef.h"
#include "winerror.h"
