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

private:
    // The item's size: 64 bits, for files of 4 GiB and more.
    ULONGLONG m_size;
};

class CSpecialChangeLeaf : public CChangeLeaf {
public:
    explicit CSpecialChangeLeaf(CChangeJournal *pJournal) : CChangeLeaf(pJournal) {}
};
