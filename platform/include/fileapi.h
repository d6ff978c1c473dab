// Files, folders, find, attributes, disk space and change notifications, inside the device image.
#pragma once

#include "windef.h"
#include "winerror.h"
