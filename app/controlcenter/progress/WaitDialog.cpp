/*
 * Opens a progress window on construction and destroys it on destruction, with the main window
 * disabled in between. It can also register a function that makes such windows on request.
 */
#include "app/controlcenter/progress/WaitDialog.h"

#include "app/controlcenter/progress/ProgressRes.h"
#include "engine/tasks/services/ProgressScope.h"

namespace {

CProgressBase *MakeWaitDialog(LPCSTR lpszTitle)
{
    // The caller receives a heap object; the window stays open until that object is deleted.
    return new CWaitDialog(lpszTitle, nullptr, nullptr);
}

} // namespace

CWaitDialog::CWaitDialog(LPCSTR lpszAction, LPCSTR lpszItem, int *pContinue)
    : CProgressDialogBase(IDD_WAIT, lpszAction, lpszItem, pContinue)
{
    m_lock.Lock();
    // The texts are already pending from the base constructor, so the window shows them from its
    // first paint.
    if (Create(IDD_WAIT)) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
}

CWaitDialog::~CWaitDialog()
{
    // The main window first, so that activation goes back to it.
    m_lock.Unlock();
    DestroyWindow();
}

void CWaitDialog::InstallAsWaitFactory()
{
    SetProgressWaitFactory(MakeWaitDialog);
}
