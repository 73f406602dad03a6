#include "app/wizard/WizBase.h"

IMPLEMENT_DYNAMIC(CWizBase, CPropSheetBase)

BEGIN_MESSAGE_MAP(CWizBase, CPropSheetBase)
    ON_WM_SYSCOMMAND()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CWizBase::CWizBase(LPCSTR pszCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropSheetBase(pszCaption, pParentWnd, iSelectPage), m_bNavigationDisabled(FALSE)
{
    SetWizardMode();
}

void CWizBase::PostWizardButtons(UINT nMask)
{
    if (IsWindow())
        PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(nMask));
}

BOOL CWizBase::DisableNavigation()
{
    m_bNavigationDisabled = TRUE;
    if (CWnd *pCancel = GetDlgItem(IDCANCEL))
        pCancel->EnableWindow(FALSE);
    PostWizardButtons(0);
    // A sheet without help has its Help button hidden (and a page without
    // help has it disabled): the focus must not go to a button that is not
    // there for the user.
    HWND hHelp = ::GetDlgItem(m_hWnd, IDHELP);
    if (!hHelp || !::IsWindowVisible(hHelp) || !::IsWindowEnabled(hHelp))
        return FALSE;
    ::SetFocus(hHelp);
    return TRUE;
}

void CWizBase::EnableNavigation(UINT nMask)
{
    m_bNavigationDisabled = FALSE;
    if (CWnd *pCancel = GetDlgItem(IDCANCEL))
        pCancel->EnableWindow(TRUE);
    PostWizardButtons(nMask);
}

void CWizBase::RemovePagesAfterActive()
{
    int active = GetActiveIndex();
    for (int i = GetPageCount() - 1; i > active; --i)
        RemovePage(i);
}

BOOL CWizBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Esc reaches the sheet as Cancel even while the button is disabled.
    if (m_bNavigationDisabled && LOWORD(wParam) == IDCANCEL)
        return TRUE;
    return CPropSheetBase::OnCommand(wParam, lParam);
}

void CWizBase::OnSysCommand(UINT nID, LPARAM lParam)
{
    UINT command = nID & 0xFFF0;
    if (m_bNavigationDisabled && (command == SC_CLOSE || command == ID_APP_ABOUT))
        return;
    CPropSheetBase::OnSysCommand(nID, lParam);
}

void CWizBase::OnClose()
{
    if (m_bNavigationDisabled)
        return;
    Default();
}

LRESULT CWizBase::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The common control names a wizard after the template of each page it
    // shows; the title stays the sheet's caption (SetTitle keeps it).
    if (!m_strCaption.IsEmpty())
        lParam = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strCaption));
    return DefWindowProc(WM_SETTEXT, wParam, lParam);
}
