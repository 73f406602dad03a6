/*
 * Switches matched here set the mode and splash flags, the rest go to the framework's parser, and
 * SettleMode then lets the resulting shell command override the mode.
 */
#include "app/TolvaCommandLineInfo.h"

CTolvaCommandLineInfo::CTolvaCommandLineInfo() : m_bWizardMode(TRUE), m_bNoSplash(FALSE) {}

void CTolvaCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast)
{
    CString param(pszParam);
    if (bFlag && param.CompareNoCase("menu") == 0)
        m_bWizardMode = FALSE;
    else if (bFlag && param.CompareNoCase("wizard") == 0)
        m_bWizardMode = TRUE;
    else if (bFlag && param.CompareNoCase("nosplash") == 0)
        m_bNoSplash = TRUE;
    else {
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
        return;
    }
    // A switch taken above bypasses the base parser, so the end-of-line step has to run from here.
    ParseLast(bLast);
}

void CTolvaCommandLineInfo::SettleMode()
{
    if (m_nShellCommand != FileNew)
        m_bWizardMode = FALSE;
    else
        m_nShellCommand = FileNothing;
}
