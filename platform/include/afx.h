// The MFC and ATL subset the settings plug-in uses.
#pragma once

#include "windows.h"
#include "atltypes.h"
#include "afxstr.h"
#include "afxcoll.h"
#include "afxfile.h"
#include "atlbase.h"

// Worker threads (CWinThread, AfxBeginThread).
#include "afxwin.h"
