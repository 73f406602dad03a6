/*
 * Writes a subtree of the journal into the van, and reads one back to pass over it. WriteToVan
 * puts out the node's own record and, if that went well, the child count and the children, which
 * are reached through the source item opened here. SkipFromVan walks the same layout and builds
 * child nodes as it goes, because their flags decide how their records are read. A failed record
 * has a size in place of property block and children, so writer and reader must agree on the
 * status bits.
 */
#include "engine/journal/ChangeTree.h"

#include "engine/journal/ChangeExecContext.h"
#include "engine/journal/ChangeJournal.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/journal/ChangeRecord.h"
#include "engine/snapshot/OpenItem.h"
#include "engine/snapshot/TreeBranch.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include <climits>

CChangeTree::CChangeTree(CChangeJournal *pJournal) : CNVTree(NODE_SUBTREE | NODE_LOADED), CChange(pJournal) {}

CChangeTree::~CChangeTree() = default;

void CChangeTree::SerializeData(CArcArchive &ar)
{
    SerializeChangeName(ar, *this);
}

CNNode *CChangeTree::CreateChild(DWORD flags, CBlockCursor &)
{
    CNNode *child = CreateChangeNode(flags, GetJournal());
    AppendChild(child);
    return child;
}

CNNode *CChangeTree::CreateChild(DWORD flags)
{
    CBlockCursor unused;
    return CreateChild(flags, unused);
}

void CChangeTree::SetSource(CNNode *pNode)
{
    CChangeJournal *journal = GetJournal();
    CTreeBranch *branch = journal ? journal->GetSourceBranch() : nullptr;
    SetFlags(GetFlags() | NODE_LOADED);
    // Tested before TakeChangeSource, which would give this node the top's name and so add that
    // name to the base path in GetLocation.
    if (branch && pNode == branch->GetNode()) {
        // The branch's top: its place is the base path itself.
        SetName("");
        SetParentPath("");
        return;
    }
    TakeChangeSource(*this, *pNode);
}

CString CChangeTree::GetPathBelowBranch() const
{
    return ChangePathBelowBranch(*this);
}

CString CChangeTree::GetLocation() const
{
    return ChangeLocation(*this);
}

BOOL CChangeTree::IsCopy() const
{
    return IsCopyAction(GetFlags());
}

// Goes by the children, whatever this node's own action: a copied leaf of 100, a deleted leaf of
// 50 and a nested subtree with a copied leaf of 30 give 130.
ULONGLONG CChangeTree::GetTotalSize() const
{
    ULONGLONG total = 0;
    for (size_t i = 0; i < GetChildCount(); ++i)
        total += ChangeCopySize(*GetChild(i));
    return total;
}

void CChangeTree::CountItems(JournalTotals &totals) const
{
    if (IsCopy())
        ++totals.trees;
    // Descends even when this subtree is not copied, since copied nodes may lie below it.
    for (size_t i = 0; i < GetChildCount(); ++i)
        CountChangeItems(*GetChild(i), totals);
}

// ---- the van

void CChangeTree::WriteRecord(CChangeExecContext &ctx, CArcArchive &ar, DWORD dwFlags)
{
    CChangeRecord::WriteHead(ctx, ar, *this, dwFlags);
}

void CChangeTree::WriteStrippedRecord(CChangeExecContext &ctx, CArcArchive &ar)
{
    WriteRecord(ctx, ar, CChangeRecord::StrippedFlags(GetFlags()));
    // The 0 is the child count, which completes the entry; WriteToVan must not add another.
    WriteVarCount(ar, 0);
}

void CChangeTree::WriteCopyRecord(CChangeExecContext &ctx, CArcArchive &ar, COpenItem &item, int nAction)
{
    WriteRecord(ctx, ar, CChangeRecord::FlagsWithAction(GetFlags(), nAction));
    const BXTREEINFO *info = item.GetInfo();
    CChangeRecord::WriteBlob(ar, info ? info->pProp : nullptr, info ? info->nPropSize : 0);
}

void CChangeTree::WriteFailedRecord(CChangeExecContext &ctx, CProgressStep &step)
{
    // The copy size lets the reader's progress pass over what is missing.
    CArcArchive &ar = *ctx.GetVanOutput();
    // The action stays in the word, but SkipFromVan tests the failed status first and then reads
    // just the size.
    WriteRecord(ctx, ar, (GetFlags() & ~NODE_STATUS_MASK) | NODE_STATUS_FAILED);
    const ULONGLONG size = GetTotalSize();
    WriteVarCount64(ar, size);
    step.AddBytes(size);
}

BOOL CChangeTree::ReadRecord(CChangeExecContext &ctx)
{
    return CChangeRecord::ReadHead(ctx, *this);
}

void CChangeTree::WriteToVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent)
{
    // A failed status left in the word would make the reader take a full record for the short
    // failed form.
    SetFlags(GetFlags() & ~NODE_STATUS_MASK);
    CArcArchive &ar = *ctx.GetVanOutput();
    CChangeJournal *journal = GetJournal();
    CTreeBranch *source = journal ? journal->GetSourceBranch() : nullptr;
    BOOL ok = TRUE;
    COpenItem *item = nullptr;
    const int action = static_cast<int>(NodeAction(GetFlags()));
    switch (action) {
    case NODE_ACTION_NONE:
    case NODE_ACTION_DELETE:
        // Opened only to reach the children through it.
        if (GetChildCount()) {
            item = source ? source->OpenItem(pSourceParent, *this) : nullptr;
            if (!item) {
                ok = FALSE;
                WriteFailedRecord(ctx, step);
                break;
            }
        }
        WriteRecord(ctx, ar, GetFlags());
        break;
    case NODE_ACTION_COPY:
    case NODE_ACTION_COPYSPECIAL:
        item = source ? source->OpenItem(pSourceParent, *this) : nullptr;
        if (item) {
            WriteCopyRecord(ctx, ar, *item, action);
        } else {
            ok = FALSE;
            WriteFailedRecord(ctx, step);
        }
        break;
    default:
        // An action no writer makes: stripped, as for a leaf, so that the
        // reader applies nothing of it.
        ok = FALSE;
        WriteStrippedRecord(ctx, ar);
        break;
    }
    ctx.Report(*this, ok);
    // Failed and stripped entries are already complete; a child count after them would put the
    // reader out of step.
    if (ctx.IsRunning() && ok) {
        const size_t n = GetChildCount();
        WriteVarCount(ar, static_cast<DWORD>(n));
        if (n) {
            // Three children make four steps, the first for this node's own record. The test
            // against INT_MAX keeps n + 1 within an int.
            CProgressStep sub(step, static_cast<int>(n < INT_MAX ? n + 1 : INT_MAX));
            sub.Step(1);
            for (size_t i = 0; i < n && ctx.IsRunning(); ++i) {
                WriteChangeToVan(*GetChild(i), ctx, sub, item);
                ctx.SetContinue(sub.Step(1));
            }
        }
    }
    // Deleted after the loop because the children are opened through it; it is null when nothing
    // was opened.
    delete item;
}

void CChangeTree::SkipFromVan(CChangeExecContext &ctx, CProgressStep &step)
{
    // FALSE with the context still running means a name that did not decode; the rest of the entry
    // must still be read to reach the next one.
    if (!ReadRecord(ctx) && !ctx.IsRunning())
        return;
    if ((GetFlags() & NODE_STATUS_MASK) == NODE_STATUS_FAILED) {
        SetFlags(GetFlags() & ~NODE_STATUS_MASK);
        step.AddBytes(ReadVarCount64(*ctx.GetInput()));
    } else {
        SkipContent(ctx, step);
    }
    ctx.Report(*this, FALSE);
}

void CChangeTree::SkipContent(CChangeExecContext &ctx, CProgressStep &step)
{
    // The property block is present just for the copy actions, as WriteToVan wrote it; other
    // entries go straight to the child count.
    if (IsCopy() && !CChangeRecord::SkipBlob(ctx))
        return;
    SkipChildren(ctx, step);
}

void CChangeTree::SkipChildren(CChangeExecContext &ctx, CProgressStep &step)
{
    const DWORD n = ReadVarCount(*ctx.GetInput());
    // LeaveLevel is owed only after an EnterLevel that succeeded, so both cases return without it.
    if (!n || !ctx.EnterLevel())
        return;
    CProgressStep sub(step, static_cast<int>(n < INT_MAX ? n : INT_MAX));
    for (DWORD i = 0; i < n && ctx.IsRunning(); ++i) {
        DWORD flags;
        if (!ctx.ReadFlags(flags))
            break;
        SkipChangeFromVan(*CreateChild(flags), ctx, sub);
        ctx.SetContinue(sub.Step(1));
    }
    ctx.LeaveLevel();
}

// To be called after ReadRecord on a copy entry: the input must stand at the property block, and
// the child count is next once it returns with the context running.
COpenItem *CChangeTree::CreateFromVan(CChangeExecContext &ctx, COpenItem *pTargetParent)
{
    return CChangeRecord::CreateFromVan(ctx, *this, pTargetParent);
}
