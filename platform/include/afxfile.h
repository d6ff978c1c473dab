// CFile and CFileException, thrown as MFC throws it.
#pragma once

#include "windows.h"
