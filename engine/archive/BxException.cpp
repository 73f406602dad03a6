/*
 * Builds an exception from a given text or a string resource; the throwing helpers allocate it on
 * the heap, so the final catcher must call Delete.
 */
#include "engine/archive/BxException.h"

IMPLEMENT_DYNAMIC(CBxException, CException)

CBxException::CBxException(LPCSTR lpszText, DWORD dwCode) : m_strText(lpszText), m_dwCode(dwCode) {}

CBxException::CBxException(UINT nIDText, DWORD dwCode) : m_dwCode(dwCode)
{
    m_strText.LoadString(nIDText);
}

BOOL CBxException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    AfxCopyErrorText(lpszError, nMaxError, m_strText);
    // The help context is optional: a null pointer skips the code.
    if (pnHelpContext)
        *pnHelpContext = m_dwCode;
    return TRUE;
}

void ThrowErrorText(LPCSTR lpszText, DWORD dwCode)
{
    throw new CBxException(lpszText, dwCode);
}

void ThrowErrorId(UINT nIDText, DWORD dwCode)
{
    throw new CBxException(nIDText, dwCode);
}
