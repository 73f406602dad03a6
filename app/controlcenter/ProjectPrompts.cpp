#include "app/controlcenter/ProjectPrompts.h"

namespace {

CProjectPrompts g_askNothing;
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

BOOL CProjectPrompts::PrepareForMove(const std::vector<CMachine *> &, CPrepareChoice &)
{
    return FALSE;
}

BOOL CProjectPrompts::EditRuleSet(CRuleSetRef &)
{
    return FALSE;
}

BOOL CProjectPrompts::PromptFileName(FileKind, BOOL, CString &)
{
    return FALSE;
}

CProjectPrompts *GetProjectPrompts()
{
    return g_pPrompts ? g_pPrompts : &g_askNothing;
}

CProjectPrompts *SetProjectPrompts(CProjectPrompts *pPrompts)
{
    CProjectPrompts *prev = g_pPrompts;
    g_pPrompts = pPrompts;
    return prev;
}
