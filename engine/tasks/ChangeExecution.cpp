// Carrying out journal nodes on the new computer: from a van (the unload
// and the undo), writing the state each change replaces into the undo
// output first, and directly between two trees (the INI merge). Every node
// read from a van gives exactly one entry of the undo output, so that the
// counts repeated there stay true; what cannot be applied is skipped and
// reported "Failed". An input that ends early stops the run with
// "End of file encountered!!!" wherever it ends.
#include "engine/journal/ChangeLeaf.h"
#include "engine/journal/ChangeTree.h"

#include "engine/tasks/ChangeExecution.h"
#include "engine/tasks/LeafUndoRecorder.h"
#include "engine/tasks/SpecialCopies.h"

#include "engine/journal/ChangeExecContext.h"
#include "engine/journal/ChangeJournal.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/journal/ChangeRecord.h"
#include "engine/snapshot/OpenItem.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeType.h"

#include "engine/archive/ArcArchive.h"
#include "engine/tasks/services/ProgressScope.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

CTreeBranch *TargetOf(CChange &change)
{
    CChangeJournal *journal = change.GetJournal();
    return journal ? journal->GetTargetBranch() : nullptr;
}

CTreeBranch *SourceOf(CChange &change)
{
    CChangeJournal *journal = change.GetJournal();
    return journal ? journal->GetSourceBranch() : nullptr;
}

DWORD TypeIdOf(CChange &change)
{
    CChangeJournal *journal = change.GetJournal();
    CTreeType *type = journal ? journal->GetTreeType() : nullptr;
    return type ? type->GetTypeId() : 0;
}

int StepsOf(ULONGLONG n)
{
    // Progress steps are counted in an int, so a larger number is capped and does not turn
    // negative.
    return n < INT_MAX ? static_cast<int>(n) : INT_MAX;
}

// A folder or file name that stays where it is put: not empty, not made
// of dots and blanks only (".", ".." and what Windows reads as them), no
// separator of paths or drives.
BOOL IsPlainDiskName(LPCSTR name)
{
    if (!name || !*name || strpbrk(name, "\\/:"))
        return FALSE;
    // One character other than a dot or a blank is enough: "..." and ". ." fail, ".cfg" passes.
    for (LPCSTR p = name; *p; ++p)
        if (*p != '.' && *p != ' ')
            return TRUE;
    return FALSE;
}

BOOL IsPlainDiskPath(LPCSTR path)
{
    CString rest(path);
    // An empty path passes, as for a node directly in the branch. A\..\B fails at its second
    // piece, and A\\B at the empty one.
    while (!rest.IsEmpty()) {
        const int slash = rest.Find('\\');
        const CString piece = slash < 0 ? rest : rest.Left(slash);
        if (!IsPlainDiskName(piece))
            return FALSE;
        if (slash < 0)
            break;
        rest = rest.Mid(slash + 1);
        if (rest.IsEmpty())
            return FALSE; // a path that ends in "\" has an empty last piece
    }
    return TRUE;
}

// Whether a node read from a van stays inside its journal's target branch.
// Below the branch's top every piece of a disk path is a plain name and a
// registry key's name holds no "\"; the top itself (no name, no parent
// path) and registry value names (which may hold paths) pass.
BOOL StaysInBranch(CNNode &node)
{
    CChange *change = node.AsChange();
    const DWORD type = change ? TypeIdOf(*change) : 0;
    // A nested node is reached only after its parent has passed this test, so the parent path is
    // checked only for a node without a parent.
    const BOOL top = !node.GetParent();
    LPCSTR parentPath = change ? change->GetParentPath() : "";
    if (top && node.IsSubtree() && !*node.GetName() && !*parentPath)
        return TRUE;
    if (type == TREETYPE_DISK)
        return IsPlainDiskName(node.GetName()) && (!top || IsPlainDiskPath(parentPath));
    if (type == TREETYPE_REGISTRY && node.IsSubtree())
        return strchr(node.GetName(), '\\') == nullptr;
    return TRUE;
}

BOOL IsFailedInVan(const CNNode &node)
{
    return (node.GetFlags() & NODE_STATUS_MASK) == NODE_STATUS_FAILED;
}

// An end of the input inside a record ends the run like one between
// records; any other failure goes to the archive layer.
void TakeEndOfInput(CChangeExecContext &ctx, CArchiveException *e)
{
    if (e->m_cause != CArchiveException::endOfFile)
        throw e;
    // The exception ends here, so its object must be deleted here; one that is thrown on belongs
    // to whoever catches it.
    e->Delete();
    ctx.EndOfInput();
}

// A leaf's stream, released on every way out (a file leaf holds its file
// open until then).
class CLeafStream {
public:
    explicit CLeafStream(COpenItem &item)
    {
        // QueryInterface adds the reference that the destructor gives back. A leaf without a
        // stream leaves the pointer null, so callers test the object before using it.
        if (!item.GetLeaf() || FAILED(item.GetLeaf()->QueryInterface(IID_IStream, reinterpret_cast<void **>(&m_p))))
            m_p = nullptr;
    }
    ~CLeafStream()
    {
        if (m_p)
            m_p->Release();
    }
    // A copy would release the same reference twice.
    CLeafStream(const CLeafStream &) = delete;
    CLeafStream &operator=(const CLeafStream &) = delete;
    IStream *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    IStream *m_p = nullptr;
};

} // namespace

// ---- subtrees

void CChangeTree::ExecuteFromVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent)
{
    // Follows the order of the van's stream: the record, the undo entry, the change itself, the
    // children, and a deletion last. While the run goes on, each path must consume the whole
    // entry, because the next node starts right behind it.
    CArcArchive *undo = ctx.GetUndoOutput();
    CTreeBranch *target = TargetOf(*this);
    std::unique_ptr<COpenItem> item;
    // applied turns TRUE only after the record has been read and accepted; the deletion at the end
    // depends on it.
    BOOL ok = TRUE, applied = FALSE;
    DWORD action = NODE_ACTION_NONE;
    try {
        if (!ReadRecord(ctx) || !StaysInBranch(*this)) {
            // Not applied: the rest of the entry is passed over.
            if (ctx.IsRunning()) {
                // Behind the record of a failed subtree stands a single 64-bit count instead of
                // children, so that is read to reach the next entry.
                if (IsFailedInVan(*this))
                    ReadVarCount64(*ctx.GetInput());
                else
                    SkipContent(ctx, step);
            }
            if (ctx.IsRunning() && undo)
                WriteStrippedRecord(ctx, *undo);
            ctx.Report(*this, FALSE);
            return;
        }
        if (IsFailedInVan(*this)) {
            // The old computer could not read it: nothing to apply, and the
            // failure list shows it here too.
            step.AddBytes(ReadVarCount64(*ctx.GetInput()));
            SetFlags(CChangeRecord::StrippedFlags(GetFlags()));
            if (undo)
                WriteStrippedRecord(ctx, *undo);
            ctx.Report(*this, FALSE);
            return;
        }
        // Clears the status brought from the old computer, so that the undo records written from
        // these flags do not carry it.
        SetFlags(GetFlags() & ~NODE_STATUS_MASK);
        applied = TRUE;
        action = NodeAction(GetFlags());
        switch (action) {
        case NODE_ACTION_NONE:
            // Opened, not created: an unchanged subtree is just the way to its children. If it is
            // missing on this computer, they are all skipped and the node is reported as failed.
            item.reset(target ? target->OpenItem(pTargetParent, *this) : nullptr);
            ok = item != nullptr;
            if (undo) {
                if (item)
                    WriteRecord(ctx, *undo, GetFlags());
                else
                    WriteStrippedRecord(ctx, *undo);
            }
            break;
        case NODE_ACTION_DELETE:
            // Undoing a deletion means copying back, so the undo record is made from the item as
            // it stands now. The item is also needed to reach the children, which go first.
            item.reset(target ? target->OpenItem(pTargetParent, *this) : nullptr);
            if (undo) {
                if (item)
                    WriteCopyRecord(ctx, *undo, *item, NODE_ACTION_COPY);
                else
                    WriteStrippedRecord(ctx, *undo);
            }
            break;
        case NODE_ACTION_COPYSPECIAL:
            if (NodeSpecialKind(GetFlags()) == SPECIAL_MSI_FEATURE)
                FixInstallerFeature();
            // Then copied as any subtree.
            [[fallthrough]];
        case NODE_ACTION_COPY: {
            // The old state must be recorded before CreateFromVan changes it. An existing folder
            // or key gives a COPY record, a missing one a DELETE record, so that the undo removes
            // what is created here. The item opened for this is closed again at the end of the
            // block.
            if (undo) {
                std::unique_ptr<COpenItem> before(target ? target->OpenItem(pTargetParent, *this) : nullptr);
                if (before)
                    WriteCopyRecord(ctx, *undo, *before, NODE_ACTION_COPY);
                else
                    WriteRecord(ctx, *undo, CChangeRecord::FlagsWithAction(GetFlags(), NODE_ACTION_DELETE));
            }
            item.reset(CreateFromVan(ctx, pTargetParent));
            if (!item) {
                ok = FALSE;
                // A full undo record is already written, and a child count has to follow it. No
                // children are carried out, so the count is zero; stripped records go without one.
                if (undo)
                    WriteVarCount(*undo, 0);
            }
            break;
        }
        default:
            ok = FALSE;
            if (undo)
                WriteStrippedRecord(ctx, *undo);
            break;
        }
        if (ctx.IsRunning()) {
            if (!item) {
                SkipChildren(ctx, step);
            } else if (const DWORD n = ctx.ReadCount()) {
                if (ctx.EnterLevel()) {
                    // One step for the subtree itself and one for each child: three children make
                    // four steps. The sum is formed in 64 bits, as a count of 0xFFFFFFFF plus 1
                    // would wrap to 0 in a DWORD.
                    CProgressStep sub(step, StepsOf(static_cast<ULONGLONG>(n) + 1));
                    sub.Step(1);
                    for (DWORD i = 0; i < n && ctx.IsRunning(); ++i) {
                        DWORD flags;
                        // The flags stand first in a child's entry and are read here, because
                        // CreateChild needs them to make the node; the child reads the rest of its
                        // record itself.
                        if (!ctx.ReadFlags(flags))
                            break;
                        ExecuteChangeFromVan(*CreateChild(flags), ctx, sub, item.get());
                        // The answer of the progress step goes to the context, where the IsRunning
                        // test of this loop and those of the levels above find it.
                        ctx.SetContinue(sub.Step(1));
                    }
                    ctx.LeaveLevel();
                }
            }
        }
    } catch (CArchiveException *e) {
        TakeEndOfInput(ctx, e);
    }
    // The item is closed before the deletion below, as an open folder or key can stand in its way.
    // A run stopped for any reason but the end of the input leaves the subtree in place.
    item.reset();
    // Its children first, then the subtree; also when the van ended early,
    // but never for a record that was not read whole.
    if (applied && action == NODE_ACTION_DELETE &&
        (ctx.IsRunning() || ctx.GetStopCode() == CChangeExecContext::stopEndOfInput))
        ok = target && target->DeleteTreeItem(pTargetParent, *this);
    ctx.Report(*this, ok);
}

void CChangeTree::ExecuteDirect(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent,
                                COpenItem *pTargetParent)
{
    // The children are already in memory, so there is no entry to skip on failure. Both trees are
    // walked side by side, and the undo output is the only stream.
    CArcArchive *undo = ctx.GetUndoOutput();
    CTreeBranch *source = SourceOf(*this), *target = TargetOf(*this);
    SetFlags(GetFlags() & ~NODE_STATUS_MASK);
    std::unique_ptr<COpenItem> from, to;
    BOOL ok = FALSE;
    const DWORD action = NodeAction(GetFlags());
    // Without a branch there is nothing to open, which the cases below treat like a missing item.
    auto open = [this](CTreeBranch *branch, COpenItem *parent) {
        return branch ? branch->OpenItem(parent, *this) : nullptr;
    };
    switch (action) {
    case NODE_ACTION_NONE:
        from.reset(open(source, pSourceParent));
        to.reset(open(target, pTargetParent));
        ok = from && to;
        if (undo) {
            if (ok)
                WriteRecord(ctx, *undo, GetFlags());
            else
                WriteStrippedRecord(ctx, *undo);
        }
        break;
    case NODE_ACTION_DELETE:
        from.reset(open(source, pSourceParent));
        to.reset(open(target, pTargetParent));
        ok = TRUE;
        if (undo) {
            if (to)
                WriteCopyRecord(ctx, *undo, *to, NODE_ACTION_COPY);
            else
                WriteRecord(ctx, *undo, CChangeRecord::FlagsWithAction(GetFlags(), NODE_ACTION_NONE));
            // The loop below writes the child count only when both items are open. In the other
            // case the record written above still needs one, and it is zero.
            if (!from || !to)
                WriteVarCount(*undo, 0);
        }
        break;
    case NODE_ACTION_COPY:
    case NODE_ACTION_COPYSPECIAL: {
        if (undo) {
            // Recorded before CreateItem changes the target, and closed again at the end of this
            // block.
            std::unique_ptr<COpenItem> before(open(target, pTargetParent));
            if (before)
                WriteCopyRecord(ctx, *undo, *before, NODE_ACTION_COPY);
            else
                WriteRecord(ctx, *undo, CChangeRecord::FlagsWithAction(GetFlags(), NODE_ACTION_DELETE));
        }
        from.reset(open(source, pSourceParent));
        // The new item gets the properties of the source item, so without its info nothing is
        // created and the node fails.
        const BXTREEINFO *info = from ? from->GetInfo() : nullptr;
        if (info && target)
            to.reset(target->CreateItem(pTargetParent, *this, info->nPropSize, info->pProp));
        ok = from && to;
        if (!ok && undo)
            WriteVarCount(*undo, 0);
        break;
    }
    default:
        if (undo)
            WriteStrippedRecord(ctx, *undo);
        break;
    }
    // Children need a parent on both sides. If either is missing they are left alone, and the undo
    // output already has its zero count or a stripped record.
    if (ctx.IsRunning() && from && to) {
        const size_t n = GetChildCount();
        if (undo)
            WriteVarCount(*undo, static_cast<DWORD>(n));
        if (n) {
            CProgressStep sub(step, StepsOf(static_cast<ULONGLONG>(n) + 1));
            sub.Step(1);
            for (size_t i = 0; i < n && ctx.IsRunning(); ++i) {
                ExecuteChangeDirect(*GetChild(i), ctx, sub, from.get(), to.get());
                ctx.SetContinue(sub.Step(1));
            }
        }
    }
    // Both items are closed before the deletion. Here a stopped run deletes nothing, since there
    // is no input whose early end would still let a deletion finish.
    from.reset();
    to.reset();
    if (action == NODE_ACTION_DELETE && ctx.IsRunning())
        ok = target && target->DeleteTreeItem(pTargetParent, *this);
    ctx.Report(*this, ok);
}

// ---- leaves

void CChangeLeaf::ExecuteFromVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent)
{
    CArcArchive *undo = ctx.GetUndoOutput();
    // The recorder writes the undo entry of a leaf that is carried out: begun before the target
    // changes, completed by Finish with the result. Leaves refused below, or failed on the old
    // computer, return earlier with a stripped record.
    CLeafUndoRecorder recorder(ctx, pTargetParent, step, *this);
    BOOL ok = FALSE;
    try {
        if (!ReadRecord(ctx) || !StaysInBranch(*this)) {
            // A leaf that failed on the old computer has no data behind its record, so only the
            // others have content to pass over.
            if (ctx.IsRunning() && !IsFailedInVan(*this))
                SkipContent(ctx, step);
            if (ctx.IsRunning() && undo)
                WriteStrippedRecord(ctx, *undo);
            ctx.Report(*this, FALSE);
            return;
        }
        if (IsFailedInVan(*this)) {
            // No data is read, but the planned bytes count as done.
            step.AddBytes(GetCopySize());
            SetFlags(CChangeRecord::StrippedFlags(GetFlags()));
            if (undo)
                WriteStrippedRecord(ctx, *undo);
            ctx.Report(*this, FALSE);
            return;
        }
        SetFlags(GetFlags() & ~NODE_STATUS_MASK);
        switch (NodeAction(GetFlags())) {
        case NODE_ACTION_NONE:
            recorder.WriteUndoRecord(GetFlags());
            ok = TRUE;
            break;
        case NODE_ACTION_DELETE: {
            // The leaf's present state is recorded before the deletion destroys it. Recording can
            // itself stop the run, and then the leaf must stay, hence the IsRunning test.
            recorder.BeginUndo(NODE_ACTION_NONE);
            CTreeBranch *target = TargetOf(*this);
            ok = ctx.IsRunning() ? target && target->DeleteLeafItem(pTargetParent, *this) : TRUE;
            break;
        }
        case NODE_ACTION_COPYSPECIAL:
            ok = CopyLeafSpecially(*this, ctx, step, pTargetParent, recorder);
            break;
        case NODE_ACTION_COPY:
            ok = CopyLeafFromVan(*this, ctx, step, pTargetParent, recorder);
            break;
        default:
            // An unknown action changes nothing on the computer; the undo output still gets its
            // entry, and the leaf is reported as failed.
            recorder.WriteUndoActionStatus(GetFlags(), NODE_ACTION_NONE, 0);
            break;
        }
    } catch (CArchiveException *e) {
        TakeEndOfInput(ctx, e);
        // The data broke off, so what has been written so far is no whole leaf, and Finish has to
        // be told.
        ok = FALSE;
    }
    recorder.Finish(ok);
    ctx.Report(*this, ok);
}

void CChangeLeaf::ExecuteDirect(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent,
                                COpenItem *pTargetParent)
{
    CLeafUndoRecorder recorder(ctx, pTargetParent, step, *this);
    CTreeBranch *source = SourceOf(*this), *target = TargetOf(*this);
    SetFlags(GetFlags() & ~NODE_STATUS_MASK);
    BOOL ok = FALSE;
    const DWORD action = NodeAction(GetFlags());
    if (action == NODE_ACTION_NONE) {
        recorder.WriteUndoRecord(GetFlags());
        ok = TRUE;
    } else if (action == NODE_ACTION_DELETE) {
        recorder.BeginUndo(NODE_ACTION_NONE);
        ok = ctx.IsRunning() ? target && target->DeleteLeafItem(pTargetParent, *this) : TRUE;
    } else if (action == NODE_ACTION_COPYSPECIAL && NodeSpecialKind(GetFlags()) == SPECIAL_SCREEN_SAVER) {
        // A screen saver is not copied here: the context just notes that one was seen, and the
        // undo action is to do nothing.
        ctx.m_bScreenSaverSeen = TRUE;
        recorder.WriteUndoAction(GetFlags(), NODE_ACTION_NONE);
        ok = TRUE;
    } else if (action == NODE_ACTION_COPY || action == NODE_ACTION_COPYSPECIAL) {
        // As with a deletion, the undo entry comes first, and the target is touched only if the
        // run goes on after it.
        recorder.BeginUndo(NODE_ACTION_DELETE);
        ok = TRUE;
        if (ctx.IsRunning()) {
            std::unique_ptr<COpenItem> from(source ? source->OpenItem(pSourceParent, *this) : nullptr);
            const BXTREEINFO *info = from ? from->GetInfo() : nullptr;
            std::unique_ptr<COpenItem> to(info && target ? target->CreateItem(pTargetParent, *this, info->nPropSize,
                                                                                info->pProp)
                                                         : nullptr);
            if (!to) {
                // Nothing is copied, but the planned bytes count as done.
                step.AddBytes(GetCopySize());
                ok = FALSE;
            } else {
                // Marked as soon as the leaf exists and before its data is copied, so that a copy
                // that breaks off is already known to the recorder.
                recorder.MarkCreated();
                CopyData(ctx, *from, *to, step);
            }
        }
    } else {
        recorder.WriteUndoActionStatus(GetFlags(), NODE_ACTION_NONE, 0);
    }
    recorder.Finish(ok);
    ctx.Report(*this, ok);
}

BOOL CChangeLeaf::StoreData(CChangeExecContext &ctx, COpenItem &item, CProgressStep &step)
{
    // The planned size drives the progress and need not equal the stored length n. Planned 100 and
    // stored 130 advances by 100 in all; planned 100 and stored 60 advances by 60 in the loop and
    // by 40 after it.
    ULONGLONG amountLeft = GetCopySize();
    BOOL converted;
    ULONGLONG n;
    if (!CChangeRecord::ReadDataHeader(ctx, converted, n))
        return FALSE;
    // Without data no stream is opened, and the leaf stays as it was created.
    if (n == 0) {
        step.AddBytes(amountLeft);
        return TRUE;
    }
    CArcArchive &ar = *ctx.GetInput();
    BYTE *buffer = ctx.GetBuffer();
    CLeafStream stream(item);
    if (!buffer || !stream) {
        ctx.SetFailed();
        return FALSE;
    }
    auto write = [&](const BYTE *data, ULONG length) {
        ULONG written = 0;
        // A write that succeeds but takes fewer bytes than given counts as a failure, or the leaf
        // would be cut short unnoticed.
        if (FAILED(stream->Write(data, length, &written)) || written != length) {
            ctx.SetFailed();
            return FALSE;
        }
        return TRUE;
    };
    BOOL ok = TRUE;
    if (converted) {
        // The header refused anything longer than the writer's room, so
        // the text and its decoded form both fit the buffer.
        const DWORD length = static_cast<DWORD>(n);
        ReadExact(ar, buffer, length);
        CChangeJournal *journal = GetJournal();
        // The text stays at the front of the buffer and is decoded into the rest: 100 bytes of
        // text in a buffer of 1000 leave room for 900. room goes in as the space and comes back as
        // the decoded length.
        DWORD room = ctx.GetBufferSize() - length;
        if (!CTreeType::DecodeValueText(journal ? journal->GetPathMap() : nullptr, buffer, length, buffer + length,
                                        room)) {
            // Text that cannot be decoded is a fault of the input and not of the target, so the
            // run stops with the input's code.
            ctx.SetStop(CChangeExecContext::stopInput);
            ok = FALSE;
        } else {
            ok = write(buffer + length, room);
        }
    } else {
        for (ULONGLONG left = n; left && ctx.IsRunning();) {
            // A buffer of 1000 bytes takes 2500 bytes of data in pieces of 1000, 1000 and 500.
            const UINT piece = static_cast<UINT>(std::min<ULONGLONG>(left, ctx.GetBufferSize()));
            ReadExact(ar, buffer, piece);
            if (!write(buffer, piece)) {
                ok = FALSE;
                break;
            }
            left -= piece;
            const ULONGLONG advance = std::min<ULONGLONG>(piece, amountLeft);
            amountLeft -= advance;
            ctx.SetContinue(step.AddBytes(advance));
        }
        amountLeft = ctx.IsRunning() ? amountLeft : 0;
    }
    if (ok && ctx.IsRunning()) {
        // The part of the planned size not yet counted; for converted data that is all of it.
        step.AddBytes(amountLeft);
        // What the server did not write is no copy.
        ok = SUCCEEDED(stream->Commit(STGC_DEFAULT));
    }
    return ok && ctx.IsRunning();
}

void CChangeLeaf::CopyData(CChangeExecContext &ctx, COpenItem &source, COpenItem &target, CProgressStep &step)
{
    const BXTREEINFO *info = source.GetInfo();
    const ULONGLONG size = info ? info->cbSize.QuadPart : 0;
    ULONGLONG amountLeft = GetCopySize();
    BYTE *buffer = ctx.GetBuffer();
    // Registry and INI leaves write their value back when released.
    CLeafStream from(source), to(target);
    // An empty source needs neither buffer nor streams, so their absence is a failure only if
    // there are bytes to copy.
    if (size && (!buffer || !from || !to)) {
        ctx.SetFailed();
    } else {
        for (ULONGLONG left = size; left && ctx.IsRunning();) {
            const ULONG piece = static_cast<ULONG>(std::min<ULONGLONG>(left, ctx.GetBufferSize()));
            ULONG got = 0, written = 0;
            // Fewer bytes than asked for is a failure on either side: a source that shrank or a
            // full target would leave an incomplete leaf.
            if (FAILED(from->Read(buffer, piece, &got)) || got != piece ||
                FAILED(to->Write(buffer, piece, &written)) || written != piece) {
                ctx.SetFailed();
                break;
            }
            left -= piece;
            const ULONGLONG advance = std::min<ULONGLONG>(piece, amountLeft);
            amountLeft -= advance;
            ctx.SetContinue(step.AddBytes(advance));
        }
    }
    if (ctx.IsRunning())
        step.AddBytes(amountLeft);
}

BOOL CChangeLeaf::ReadDataToBuffer(CChangeExecContext &ctx, ULONGLONG ullExpected, DWORD &rdwLength)
{
    // Brings a whole value into the context's buffer, from where WriteBuffer can store it. The
    // result is TRUE only if the final length, after any decoding, equals ullExpected.
    rdwLength = 0;
    BOOL converted;
    ULONGLONG n;
    if (!CChangeRecord::ReadDataHeader(ctx, converted, n))
        return FALSE;
    CArcArchive &ar = *ctx.GetInput();
    BYTE *buffer = ctx.GetBuffer();
    if (!buffer || n > ctx.GetBufferSize()) {
        CProgressScope none("", nullptr, CProgressScope::modeNone);
        // Data that does not fit is still passed over, so that the input stands at the next entry.
        // The scope of its own keeps this out of the caller's progress.
        CChangeRecord::SkipBytes(ctx, n, 0, none);
        return FALSE;
    }
    const DWORD length = static_cast<DWORD>(n);
    ReadExact(ar, buffer, length);
    rdwLength = length;
    if (converted) {
        CChangeJournal *journal = GetJournal();
        DWORD room = ctx.GetBufferSize() - length;
        if (!CTreeType::DecodeValueText(journal ? journal->GetPathMap() : nullptr, buffer, length, buffer + length,
                                        room))
            return FALSE;
        // The decoded form moves to the front, where WriteBuffer takes it from. The ranges can
        // overlap, hence memmove: with 10 bytes of text and 40 decoded, bytes 10 to 49 move to 0
        // to 39.
        memmove(buffer, buffer + length, room);
        rdwLength = room;
    }
    return rdwLength == ullExpected;
}

BOOL CChangeLeaf::WriteBuffer(CChangeExecContext &ctx, COpenItem &item, DWORD dwLength)
{
    // Nothing to store, so the leaf's stream is not even asked for.
    if (dwLength == 0)
        return TRUE;
    CLeafStream stream(item);
    if (!stream) {
        ctx.SetFailed();
        return FALSE;
    }
    ULONG written = 0;
    // A failed or short write marks the whole context as failed; a refused Commit is told through
    // the result alone.
    BOOL ok = SUCCEEDED(stream->Write(ctx.GetBuffer(), dwLength, &written)) && written == dwLength;
    if (!ok)
        ctx.SetFailed();
    else
        ok = SUCCEEDED(stream->Commit(STGC_DEFAULT));
    return ok;
}

void ExecuteChangeFromVan(CNNode &node, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent)
{
    // Closes the recursion: a subtree calls this for each child, which may be a subtree again. A
    // node of neither kind is passed without reading or reporting anything.
    if (CChangeTree *tree = ToChangeTree(&node))
        tree->ExecuteFromVan(ctx, step, pTargetParent);
    else if (CChangeLeaf *leaf = ToChangeLeaf(&node))
        leaf->ExecuteFromVan(ctx, step, pTargetParent);
}

void ExecuteChangeDirect(CNNode &node, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent,
                         COpenItem *pTargetParent)
{
    // The same choice for the run between two trees, with the open parents of both sides handed
    // down.
    if (CChangeTree *tree = ToChangeTree(&node))
        tree->ExecuteDirect(ctx, step, pSourceParent, pTargetParent);
    else if (CChangeLeaf *leaf = ToChangeLeaf(&node))
        leaf->ExecuteDirect(ctx, step, pSourceParent, pTargetParent);
}
