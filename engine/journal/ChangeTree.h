// CChangeTree: a subtree of a moving journal: a copied folder, key or
// section with its copied content, or an anchor (no action) that stands for
// a folder holding copied items. Its children are journal nodes of the same
// journal, made by the journal node factory.
#pragma once

#include "engine/journal/JournalTotals.h"
#include "engine/snapshot/Change.h"
#include "engine/snapshot/NVTree.h"

class CChangeExecContext;
class COpenItem;

class CChangeTree : public CNVTree, public CChange {
public:
    // Subtree and children present; no status, no action.
    explicit CChangeTree(CChangeJournal *pJournal);
    ~CChangeTree() override;

    // Name and parent path (journal list files).
    void SerializeData(CArcArchive &ar) override;
    CNNode *CreateChild(DWORD flags, CBlockCursor &cursor) override;
    CChange *AsChange() override { return this; }

    // A child of this journal made by the factory from the flags word as
    // given, appended.
    CNNode *CreateChild(DWORD flags);

    // Becomes the journal's node for a snapshot subtree (the builder): its
    // name, and at the top of the journal its parent's path below the
    // source branch's top node. The branch's top node itself has neither.
    void SetSource(CNNode *pNode);
    // Where the item lies below the branch's base path.
    CString GetPathBelowBranch() const;
    // The full path of the item on the computer of the journal's location
    // branch.
    CString GetLocation() const;
    BOOL IsCopy() const;
    // The sizes of the leaves copied below it (its own size not counted).
    ULONGLONG GetTotalSize() const;
    // One subtree when it is copied, then its descendants.
    void CountItems(JournalTotals &totals) const;

    // The fill: this subtree's entry in the van (the context's van output),
    // its data read through the source branch under the open parent.
    void WriteToVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent);

    // Records (see CChangeRecord). The head with the flags word given.
    void WriteRecord(CChangeExecContext &ctx, CArcArchive &ar, DWORD dwFlags);
    // Status and action 0, and no children.
    void WriteStrippedRecord(CChangeExecContext &ctx, CArcArchive &ar);
    // The record with the action, and the item's property block.
    void WriteCopyRecord(CChangeExecContext &ctx, CArcArchive &ar, COpenItem &item, int nAction);
    // Into the van: the record marked "Failed" and the copy size, which the
    // step advances by.
    void WriteFailedRecord(CChangeExecContext &ctx, CProgressStep &step);
    // The rest of the record of a node made from its flags word; see
    // CChangeRecord::ReadHead for FALSE.
    BOOL ReadRecord(CChangeExecContext &ctx);

    // Reads this subtree's entry without applying it: every node read is
    // kept as a child and reported "Failed".
    void SkipFromVan(CChangeExecContext &ctx, CProgressStep &step);
    void SkipChildren(CChangeExecContext &ctx, CProgressStep &step);
    // The rest of an entry whose record was read: property block and
    // children. For a record that cannot be applied.
    void SkipContent(CChangeExecContext &ctx, CProgressStep &step);
    // Reads the property block and creates the item on the new computer
    // under the open parent; the open item, or null.
    COpenItem *CreateFromVan(CChangeExecContext &ctx, COpenItem *pTargetParent);

    // Execution on the new computer. The next three are defined with the
    // tasks (engine/tasks/ChangeExecution.cpp), which alone call them.
    //
    // The unload and the undo: the rest of this subtree's entry (made from
    // its flags word) is read and applied through the target branch under
    // the open parent, the state it replaces written into the undo output
    // first when there is one.
    void ExecuteFromVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent);
    // The INI merge: this journal subtree applied from the source tree to
    // the target tree of one computer.
    void ExecuteDirect(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent,
                       COpenItem *pTargetParent);
    // A copy special of kind 8: the installed product's uninstall values
    // into its InstallProperties key, before the features are copied.
    void FixInstallerFeature();
};
