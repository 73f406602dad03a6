/*
 * Journal file prompts go to the journal template once it exists; other kinds, or earlier calls,
 * use CProjectPrompts.
 */
#include "app/TolvaPrompts.h"
#include "app/TolvaApp.h"
#include "app/controlcenter/BxDocTemplate.h"

BOOL CTolvaPrompts::PromptFileName(FileKind kind, BOOL bOpen, CString &path)
{
    if (kind == fileJournal && m_app.m_pJournalTemplate)
        return m_app.m_pJournalTemplate->PromptFileName(bOpen, path);
    return CProjectPrompts::PromptFileName(kind, bOpen, path);
}
