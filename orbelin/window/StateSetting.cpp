/*
 * Loads and saves one keyed text per setting: Load hands the stored text to the subclass's
 * ParseValue, and Save writes what FormatValue produced, both through overridable profile calls.
 */
#include "orbelin/window/StateSetting.h"

#include <limits.h>

const char kStateSection[] = "State";

CStateSetting::CStateSetting() : m_strSection(kStateSection) {}

CStateSetting::~CStateSetting() = default;

// The framework's own profile calls: CBxApp hides them behind its
// machine-wide ones.
CString CStateSetting::ReadValue(LPCSTR section, LPCSTR key)
{
    CWinApp *app = AfxGetApp();
    return app ? app->CWinApp::GetProfileString(section, key, nullptr) : CString();
}

BOOL CStateSetting::WriteValue(LPCSTR section, LPCSTR key, LPCSTR text)
{
    CWinApp *app = AfxGetApp();
    return app && app->CWinApp::WriteProfileString(section, key, text);
}

BOOL CStateSetting::Load()
{
    if (m_strSection.IsEmpty() || m_strKey.IsEmpty())
        return FALSE;
    return ParseValue(ReadValue(m_strSection, m_strKey));
}

BOOL CStateSetting::Save()
{
    if (m_strSection.IsEmpty() || m_strKey.IsEmpty())
        return FALSE;
    CString text;
    // A refused format leaves the stored text as it was.
    if (!FormatValue(text))
        return FALSE;
    return WriteValue(m_strSection, m_strKey, text);
}

int StateNumber(LPCSTR text)
{
    long long n = 0;
    for (const char *p = text; p && *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // Checked after every digit, so n stays far below the long long limit: "2147483648"
        // returns 2147483647 at its tenth digit.
        if (n > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(n);
}
