// CException: the base of the MFC subset's thrown exceptions.
#include "afxfile.h"

// Lets the catcher of an exception release it with Delete, which frees the object only when it was
// marked auto-delete; the base class has no message text.
CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete) {}

CException::~CException() = default;

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    if (helpContext != nullptr)
        *helpContext = 0;
    if (error != nullptr && maxError > 0)
        error[0] = L'\0';
    return FALSE;
}
