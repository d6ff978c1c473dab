// IUnknown and IClassFactory.
#pragma once

#include "windef.h"
#include "winerror.h"
