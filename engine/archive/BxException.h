// CBxException: the program's own exception, a message text and a code.
// Thrown by pointer like the framework's exceptions and reported by the
// archive layer as one message box.
#pragma once

#include "platform/framework/Framework.h"

class CBxException : public CException {
    DECLARE_DYNAMIC(CBxException)
public:
    CBxException(LPCSTR lpszText, DWORD dwCode);
    // The text of string nIDText.
    CBxException(UINT nIDText, DWORD dwCode);

    // The text, cut to the caller's buffer; the code as help context.
    // Always succeeds.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;

    const CString &GetText() const { return m_strText; }
    DWORD GetCode() const { return m_dwCode; }

    CString m_strText;
    DWORD m_dwCode;
};

[[noreturn]] void ThrowErrorText(LPCSTR lpszText, DWORD dwCode = 0);
[[noreturn]] void ThrowErrorId(UINT nIDText, DWORD dwCode = 0);
