/*
 * Connects a task to the journal list archive, either one handed in or one created from the tag
 * found in the file being read. The flag beside the task pointer records whether the helper made
 * the task, and so whether the destructor deletes it.
 */
#include "engine/tasks/LstArcHelper.h"

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHost.h"

#include "engine/archive/ArcFileType.h"

CLstArcHelper::CLstArcHelper(CTask *pTask) : CArcHelper(g_arcTypeJournalList), m_pTask(pTask), m_bMadeTask(FALSE)
{
    if (pTask)
        m_type.m_dwSignature = pTask->GetTag();
}

CLstArcHelper::~CLstArcHelper()
{
    DropMadeTask();
}

void CLstArcHelper::DropMadeTask()
{
    if (m_bMadeTask)
        delete m_pTask;
    if (m_bMadeTask)
        m_pTask = nullptr;
    m_bMadeTask = FALSE;
}

BOOL CLstArcHelper::CheckSignature(DWORD dwSignature, CString &strError)
{
    if (m_pTask && !m_bMadeTask)
        return dwSignature == m_pTask->GetTag();
    // A file read again from its start (the whole-file fallback) asks once
    // more: the task made for the first look goes.
    DropMadeTask();
    CTaskHost *host = GetTaskHost();
    m_pTask = host ? host->CreateTaskForTag(dwSignature, strError) : nullptr;
    m_bMadeTask = m_pTask != nullptr;
    return m_pTask != nullptr;
}

BOOL CLstArcHelper::Body(CArcArchive &ar)
{
    if (!m_pTask)
        return FALSE;
    m_pTask->SerializeRecord(ar);
    return TRUE;
}

CTask *CLstArcHelper::DetachTask()
{
    CTask *task = m_pTask;
    // Clearing the flag alone passes ownership on: GetTask still answers, but the destructor now
    // leaves the task alone.
    m_bMadeTask = FALSE;
    return task;
}
