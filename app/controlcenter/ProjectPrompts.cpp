#include "app/controlcenter/ProjectPrompts.h"

#include "app/controlcenter/PrepareMoveDialog.h"
#include "app/controlcenter/RuleSetDialog.h"

#include <utility>

namespace {

CProjectPrompts g_ownDialogs;
CProjectPrompts *g_pPrompts = nullptr;

} // namespace

BOOL CProjectPrompts::AddComputer(CTransferChoice &)
{
    return FALSE;
}

BOOL CProjectPrompts::FillVan(LPCSTR, CTransferChoice &)
{
    return FALSE;
}

BOOL CProjectPrompts::PrepareForMove(const std::vector<CMachine *> &machines, CPrepareChoice &choice)
{
    CPrepareMoveDialog dialog(machines);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    choice.pOld = dialog.m_pOldMachine;
    choice.pNew = dialog.m_pNewMachine;
    choice.bModifications = dialog.m_nChoice == CPrepareMoveDialog::choiceModifications;
    choice.migMods = std::move(dialog.m_migMods);
    return TRUE;
}

BOOL CProjectPrompts::EditRuleSet(CRuleSetRef &ref)
{
    return CRuleSetDialog::Edit(ref, TRUE);
}

BOOL CProjectPrompts::PromptFileName(FileKind, BOOL, CString &)
{
    return FALSE;
}

CProjectPrompts *GetProjectPrompts()
{
    return g_pPrompts ? g_pPrompts : &g_ownDialogs;
}

CProjectPrompts *SetProjectPrompts(CProjectPrompts *pPrompts)
{
    CProjectPrompts *prev = g_pPrompts;
    g_pPrompts = pPrompts;
    return prev;
}
