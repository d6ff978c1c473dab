// Class id text parsing shared by the COM run time's functions.
#pragma once

#include "objbase.h"

namespace qmr::com {

// Strict "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either letter case, nothing after it.
bool ParseGuidText(LPCOLESTR text, GUID& guid);

} // namespace qmr::com
