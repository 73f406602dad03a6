// CChangeLeaf: a leaf of a moving journal (a file, a value, an INI key) with
// the item's size in the old computer's snapshot. CSpecialChangeLeaf is the
// class of leaves copied in a special way; it behaves as a leaf.
#pragma once

#include "engine/journal/JournalTotals.h"
#include "engine/snapshot/Change.h"
#include "engine/snapshot/NNode.h"

class CChangeExecContext;
class COpenItem;

class CChangeLeaf : public CNNode, public CChange {
public:
    // Children present (a leaf has none to read); no status, no action, size 0.
    explicit CChangeLeaf(CChangeJournal *pJournal);
    ~CChangeLeaf() override;

    // Name, parent path and size (journal list files).
    void SerializeData(CArcArchive &ar) override;
    ULONGLONG GetSize() const override { return m_size; }
    CChange *AsChange() override { return this; }
    void SetSize(ULONGLONG size) { m_size = size; }

    // Becomes the journal's node for a snapshot leaf: name, parent path at
    // the top of the journal, size.
    void SetSource(CNNode *pNode);
    CString GetPathBelowBranch() const;
    CString GetLocation() const;
    BOOL IsCopy() const;
    // The size when the leaf is copied, else 0.
    ULONGLONG GetCopySize() const { return IsCopy() ? m_size : 0; }
    void CountItems(JournalTotals &totals) const;

    // The fill: this leaf's record in the van and, when it is copied, its
    // property block and data read through the source branch.
    void WriteToVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent);

    void WriteRecord(CChangeExecContext &ctx, CArcArchive &ar, DWORD dwFlags);
    void WriteStrippedRecord(CChangeExecContext &ctx, CArcArchive &ar);
    // The record with the action, the property block and the data field;
    // bConvert allows a text value to travel path-converted.
    void WriteCopyRecord(CChangeExecContext &ctx, CArcArchive &ar, COpenItem &item, int nAction, BOOL bConvert,
                         CProgressStep &step);
    void WriteFailedRecord(CChangeExecContext &ctx, CProgressStep &step);
    BOOL ReadRecord(CChangeExecContext &ctx);

    // The item's data as a data field; the step advances by the leaf's size
    // (not at all into the undo van).
    void WriteData(CChangeExecContext &ctx, CArcArchive &ar, BOOL bConvert, COpenItem &item, CProgressStep &step);
    void SkipData(CChangeExecContext &ctx, CProgressStep &step);

    void SkipFromVan(CChangeExecContext &ctx, CProgressStep &step);
    // The rest of an entry whose record was read: property block and data.
    void SkipContent(CChangeExecContext &ctx, CProgressStep &step);
    COpenItem *CreateFromVan(CChangeExecContext &ctx, COpenItem *pTargetParent);

    // Execution on the new computer, defined with the tasks (engine/tasks/
    // ChangeExecution.cpp and SpecialCopies.cpp), which alone call them.
    //
    // The unload and the undo: the rest of this leaf's entry is read and
    // applied under the open parent, the state it replaces written into
    // the undo output first; a leaf that fails halfway is rolled back.
    void ExecuteFromVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent);
    // The INI merge: the leaf copied from the source tree to the target tree.
    void ExecuteDirect(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent,
                       COpenItem *pTargetParent);
    // The data field into the open leaf (decoded for this computer when it
    // travelled converted), committed; TRUE while the context runs.
    BOOL StoreData(CChangeExecContext &ctx, COpenItem &item, CProgressStep &step);
    // The source leaf's data into the target leaf through the buffer.
    void CopyData(CChangeExecContext &ctx, COpenItem &source, COpenItem &target, CProgressStep &step);
    // The data field into the buffer's start (decoded when converted); its
    // length in rdwLength. TRUE when that is the expected length.
    BOOL ReadDataToBuffer(CChangeExecContext &ctx, ULONGLONG ullExpected, DWORD &rdwLength);
    // The buffer's first dwLength bytes into the open leaf, committed.
    BOOL WriteBuffer(CChangeExecContext &ctx, COpenItem &item, DWORD dwLength);

private:
    // The item's size: 64 bits, for files of 4 GiB and more.
    ULONGLONG m_size;
};

class CSpecialChangeLeaf : public CChangeLeaf {
public:
    explicit CSpecialChangeLeaf(CChangeJournal *pJournal) : CChangeLeaf(pJournal) {}
};
