// CStateSetting: one value of the program's per-user window state: a text
// named by its key in section "State" of the framework's per-user profile
// (below HKEY_CURRENT_USER\Software\Bexolt\Orbelin). Window state belongs to
// the user, so the application base's machine-wide profile is never used.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/Framework.h"

// "State": the section of every setting here.
extern const char kStateSection[];

class CStateSetting {
public:
    CStateSetting();
    virtual ~CStateSetting();

    // The profile's text; empty when absent.
    virtual CString ReadValue(LPCSTR section, LPCSTR key);
    virtual BOOL WriteValue(LPCSTR section, LPCSTR key, LPCSTR text);
    virtual BOOL ParseValue(LPCSTR text) = 0;
    virtual BOOL FormatValue(CString &text) = 0;

    // Read and parse; FALSE without a section and a key.
    BOOL Load();
    // Format and write; FALSE without a section and a key.
    BOOL Save();

    CString m_strSection;
    CString m_strKey;
};

// The decimal number at the start of a text, as the settings store their
// numbers: "12px" is 12, a text that starts with no digit is 0, and a
// number too large for an int is the largest int.
int StateNumber(LPCSTR text);
