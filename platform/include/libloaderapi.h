// Loading libraries and finding their exports and module paths.
#pragma once

#include "windef.h"
#include "winerror.h"
