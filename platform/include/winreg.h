// The registry, kept in the device image's registry.reg.
#pragma once

#include "windef.h"
#include "winerror.h"
