// CUnloadVanTask: the unload and the undo, on the new computer. An unload
// reads a moving van (FillVanTask.h gives its layout) from a file, a network
// connection or the cable, checks that it was made for this computer and
// that the drives have room, then carries out every journal's records
// through the tree servers and writes an undo van meanwhile: a van of the
// same layout that holds, for every change, the state it replaced. At the
// end it applies the old computer's screen saver when a rule asked for it,
// registers the start-up manager to start with Windows when moved start-up
// entries were disabled, saves its journal list file, keeps the undo van in
// the undo ring and offers to restart Windows. With the undo tag the same
// task replays the ring's newest undo van.
//
// The undo van ('MVan', 15) holds: the new computer's record twice; its own
// branches of the new computer twice; an empty rule-set reference; the
// van's tree types and journal counts, per journal the target branch id
// twice and size 0; the undo records; the settings block (the screen-saver
// flag and this computer's setting before the unload); 1 when this unload
// made the start-up manager's Run value, else 0. It is written plain while
// the unload runs and rewritten compressed at the end. Nothing of it is
// written to disk before the van has passed its checks: until then its head
// is kept in memory, and the ring is not touched.
#pragma once

#include "engine/tasks/Task.h"

#include "engine/journal/ChangeExecContext.h"

#include "engine/archive/ArcHelper.h"

class CUndoVanWriter;
class CUnloadVanArcHelper;

class CUnloadVanTask : public CTask {
public:
    explicit CUnloadVanTask(DWORD dwTag = TASK_TAG_UNLOAD);
    ~CUnloadVanTask() override;

    // The whole unload from a file or a channel (whose file is owned from
    // here on); TRUE when every journal was carried out.
    BOOL UnloadFromFile(LPCSTR lpszPath);
    BOOL UnloadFromNetwork(CFile *pChannel);
    BOOL UnloadFromCable(CFile *pCable);
    // Replays the ring's newest undo van (the task takes the undo tag).
    BOOL UndoMigration();
    // The failure list or the success message and the notice, then the
    // restart question.
    void ReportUnloadResult();
    void ReportUndoResult();

    // The name, the transfer buffer, the context reset.
    BOOL PrepareUnload();
    // The body shared by the unload and the undo; pUndo is null for the undo.
    BOOL UnloadVan(CArcArchive &ar, CUndoVanWriter *pUndo);
    // Commits the undo van, frees the buffer, saves the journal list file.
    BOOL AfterUnload(BOOL bResult, CUnloadVanArcHelper &input);
    // The undo van written plain, again compressed; on failure it stays plain.
    void RewriteUndoFile();
    // The van's settings block and the start-up manager count.
    void ApplyScreenSaverSetting();
    void UpdateOrbelinAutostart();
    void AskReboot();

    CChangeExecContext &GetContext() { return m_context; }
    // The undo van this unload wrote (empty until its checks passed).
    const CString &GetUndoFile() const { return m_strUndoFile; }

protected:
    // Reads the head of the van up to the journals; FALSE when the van does
    // not fit this computer (nothing has been changed then).
    BOOL ReadHead(CArcArchive &ar, CUndoVanWriter *pUndo, ULONGLONG &rTotal, int &rJournals);
    // The start-up manager's Run value was made by this unload.
    BOOL CreateOrbelinAutostart();

    CChangeExecContext m_context;
    CString m_strUndoFile;

    friend class CUnloadVanArcHelper;
};

// The input of an unload: a moving van in a file or over a channel.
class CUnloadVanArcHelper : public CArcHelper {
public:
    explicit CUnloadVanArcHelper(CUnloadVanTask *pTask);

    // Runs the unload over the open input with an undo van beside it;
    // reports any failure once and closes the input (aborted on failure).
    BOOL UnloadArchive(CArcArchive *pInput, LPCSTR lpszChannelName);
    BOOL IsUndoStarted() const { return m_bUndoStarted; }
    void SetUndoStarted() { m_bUndoStarted = TRUE; }

private:
    CUnloadVanTask *m_pTask;
    BOOL m_bUndoStarted;
};

// An undo van as a file: plain and not spanned unless asked. Its Body
// replays the van (an undo).
class CUndoVanArcHelper : public CArcHelper {
public:
    explicit CUndoVanArcHelper(CUnloadVanTask *pTask);
    BOOL Body(CArcArchive &ar) override;

private:
    CUnloadVanTask *m_pTask;
};

// The undo output of an unload: its head in memory until the van has passed
// its checks, then the undo van of the ring's next name on disk.
class CUndoVanWriter {
public:
    explicit CUndoVanWriter(CUnloadVanTask *pTask);
    ~CUndoVanWriter();
    CUndoVanWriter(const CUndoVanWriter &) = delete;
    CUndoVanWriter &operator=(const CUndoVanWriter &) = delete;

    CArcArchive *GetArchive() { return m_pArchive; }
    // The checks have passed: the ring's next name (the oldest van goes when
    // the ring is full), the file made, the head written into it. FALSE
    // (shown) when the file cannot be made.
    BOOL Start(CString &rPath);
    BOOL IsStarted() const { return m_bStarted; }
    // Flushes and closes the file; Abort also deletes it.
    void Close();
    void Abort();

private:
    CUndoVanArcHelper m_helper;
    CMemFile m_head;
    CArcArchive *m_pArchive;
    BOOL m_bStarted;
    CString m_strPath;
};
