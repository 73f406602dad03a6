/*
 * Keeps a small window on screen for as long as the object lives, with the main window disabled
 * meanwhile. Each text change ends in RequestPump, and Cancel only passes the request on to
 * AskStop; the destructor is what closes the window.
 */
#include "app/controlcenter/progress/ActionDialog.h"

#include "app/controlcenter/progress/ProgressRes.h"

CActionDialog::CActionDialog(LPCSTR lpszCaption, LPCSTR lpszText, int *pContinue)
    : CDialog(IDD_ACTION), CProgressBase(pContinue)
{
    m_lock.Lock();
    if (Create(IDD_ACTION)) {
        if (lpszCaption)
            SetTitle(lpszCaption);
        if (lpszText)
            SetText(lpszText);
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
}

CActionDialog::~CActionDialog()
{
    // Enabled again before this window goes, so that activation can return to the main window.
    m_lock.Unlock();
    DestroyWindow();
}

void CActionDialog::SetTitle(LPCSTR lpszTitle)
{
    CProgressBase::SetTitle(lpszTitle);
    if (m_hWnd)
        SetWindowText(lpszTitle);
    RequestPump();
}

void CActionDialog::SetText(LPCSTR lpszText)
{
    if (m_hWnd)
        ::SetDlgItemTextA(m_hWnd, IDC_PROGRESS_ITEM, lpszText);
    RequestPump();
}

void CActionDialog::OnCancel()
{
    AskStop();
}
