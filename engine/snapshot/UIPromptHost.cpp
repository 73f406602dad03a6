/*
 * Answers the tasks' questions through one replaceable host: SetUIPromptHost swaps the pointer,
 * and GetUIPromptHost falls back to the built-in defaults while it is null, so callers need no
 * null test.
 */
#include "engine/snapshot/UIPromptHost.h"

#include "engine/snapshot/SnapshotRes.h"

#include "platform/framework/AfxMsgBox.h"

namespace {

CUIPromptHost g_defaults;
CUIPromptHost *g_pHost = nullptr;

} // namespace

int CUIPromptHost::ConfirmDirectory(CTreeBranch *, CTreeRoot *, CString &, CString &)
{
    return directoryNone;
}

BOOL CUIPromptHost::ContinueOnWrongComputer(UINT, const CMachine *)
{
    return FALSE;
}

void CUIPromptHost::ShowFailureList(UINT, CTask *) {}

void CUIPromptHost::ShowUnloadNotice() {}

BOOL CUIPromptHost::AskReboot()
{
    CString text;
    text.LoadString(IDS_ASK_REBOOT);
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CUIPromptHost::IsWizardRunning()
{
    return FALSE;
}

CUIPromptHost *GetUIPromptHost()
{
    return g_pHost ? g_pHost : &g_defaults;
}

CUIPromptHost *SetUIPromptHost(CUIPromptHost *pHost)
{
    CUIPromptHost *prev = g_pHost;
    // The replaced host is handed back, not deleted, so a test can put it back afterwards.
    g_pHost = pHost;
    return prev;
}
