/*
 * Shows the unload notice from its dialog template and ignores how it was closed.
 */
#include "app/controlcenter/UnloadNoticeDialog.h"

#include "app/controlcenter/CenterDialogsRes.h"

CUnloadNoticeDialog::CUnloadNoticeDialog(CWnd *pParentWnd) : CDialog(IDD_UNLOAD_NOTICE, pParentWnd) {}

void RunUnloadNoticeDialog()
{
    CUnloadNoticeDialog dialog;
    dialog.DoModal();
}
