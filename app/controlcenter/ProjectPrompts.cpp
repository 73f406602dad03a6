/*
 * Asks the user through modal dialogs and copies the answers into plain structures, so that
 * callers never touch a dialog. Each prompt builds its dialog on the stack, and anything but OK
 * returns FALSE with the caller's choice unchanged. The two transfer prompts share TakeChoice.
 * Callers get the prompts through GetProjectPrompts, which prefers an installed object to the
 * built-in one.
 */
#include "app/controlcenter/ProjectPrompts.h"

#include "app/controlcenter/AddComputerDialog.h"
#include "app/controlcenter/FillVanDialog.h"
#include "app/controlcenter/PrepareMoveDialog.h"
#include "app/controlcenter/RuleSetDialog.h"

#include <utility>

namespace {

CProjectPrompts g_ownDialogs;
// Null means that g_ownDialogs serves. The object is not deleted here, so whoever installs one
// must keep it alive until it is replaced.
CProjectPrompts *g_pPrompts = nullptr;

} // namespace

namespace {

// What the dialog's user chose, once OK ended it.
BOOL TakeChoice(CTransferMethodDialog &dialog, CTransferChoice &choice)
{
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.nMethod = dialog.m_nMethod;
    choice.strFileName = dialog.m_strFileName;
    choice.nPortIndex = dialog.GetPortIndex();
    choice.strNetworkName = dialog.m_strNetworkName;
    choice.strTargetName = dialog.m_strNetworkName;
    return TRUE;
}

} // namespace

BOOL CProjectPrompts::AddComputer(CTransferChoice &choice)
{
    CAddComputerDialog dialog;
    if (!TakeChoice(dialog, choice))
        return FALSE;
    // Replaces the displayed name that TakeChoice put there as a default.
    choice.strTargetName = dialog.GetTargetName();
    return TRUE;
}

BOOL CProjectPrompts::FillVan(LPCSTR lpszNewComputerName, CTransferChoice &choice)
{
    CFillVanDialog dialog(lpszNewComputerName);
    return TakeChoice(dialog, choice);
}

BOOL CProjectPrompts::PrepareForMove(const std::vector<CMachine *> &machines, CPrepareChoice &choice)
{
    CPrepareMoveDialog dialog(machines);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.pOld = dialog.m_pOldMachine;
    choice.pNew = dialog.m_pNewMachine;
    choice.bModifications = dialog.m_nChoice == CPrepareMoveDialog::choiceModifications;
    // Moved rather than copied: the dialog is destroyed on return and needs its menus no longer.
    choice.migMods = std::move(dialog.m_migMods);
    return TRUE;
}

BOOL CProjectPrompts::EditRuleSet(CRuleSetRef &ref)
{
    return CRuleSetDialog::Edit(ref, TRUE);
}

BOOL CProjectPrompts::PromptFileName(FileKind kind, BOOL bOpen, CString &path)
{
    // The journal lists' prompt comes with their document template.
    if (kind == fileJournal)
        return FALSE;
    return PromptDocumentFile(nullptr, kind == fileSnapshot ? transferDocSnapshot : transferDocVan, bOpen, path);
}

CProjectPrompts *GetProjectPrompts()
{
    return g_pPrompts ? g_pPrompts : &g_ownDialogs;
}

// Passing the returned pointer back later restores the earlier state, even when it is null.
CProjectPrompts *SetProjectPrompts(CProjectPrompts *pPrompts)
{
    CProjectPrompts *prev = g_pPrompts;
    g_pPrompts = pPrompts;
    return prev;
}
