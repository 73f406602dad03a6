/*
 * Writes one journal item into a van and skips such an item when reading. A record is a head and
 * the size; a copied item adds its property block, a data header and the data. WriteToVan picks
 * the form by the node's action, opens the source item and passes it through WriteCopyRecord to
 * WriteData, while SkipFromVan passes over the same parts in the same order, so both sides must
 * change together. Failures show as a status in the flags or as the context's stop code.
 */
#include "engine/journal/ChangeLeaf.h"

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

namespace {

// Registry values that hold text: only these travel path-converted.
BOOL IsRegistryText(const BXTREEINFO &info)
{
    // The size is checked before the cast, so a short or missing property block counts as no text.
    // Other kinds, REG_EXPAND_SZ included, go out as raw bytes.
    if (!info.pProp || info.nPropSize < BXREG_PROP_SIZE)
        return FALSE;
    const DWORD kind = reinterpret_cast<const BXREGPROPS *>(info.pProp)->dwKind;
    return kind == REG_SZ || kind == REG_MULTI_SZ;
}

} // namespace

CChangeLeaf::CChangeLeaf(CChangeJournal *pJournal) : CNNode(NODE_LOADED), CChange(pJournal), m_size(0) {}

CChangeLeaf::~CChangeLeaf() = default;

void CChangeLeaf::SerializeData(CArcArchive &ar)
{
    SerializeChangeName(ar, *this);
    if (ar.IsStoring())
        WriteVarCount64(ar, m_size);
    else
        m_size = ReadVarCount64(ar);
}

void CChangeLeaf::SetSource(CNNode *pNode)
{
    TakeChangeSource(*this, *pNode);
    m_size = pNode->GetSize();
}

CString CChangeLeaf::GetPathBelowBranch() const
{
    return ChangePathBelowBranch(*this);
}

CString CChangeLeaf::GetLocation() const
{
    return ChangeLocation(*this);
}

BOOL CChangeLeaf::IsCopy() const
{
    return IsCopyAction(GetFlags());
}

void CChangeLeaf::CountItems(JournalTotals &totals) const
{
    if (!IsCopy())
        return;
    ++totals.leaves;
    totals.bytes += m_size;
}

// ---- the van

void CChangeLeaf::WriteRecord(CChangeExecContext &ctx, CArcArchive &ar, DWORD dwFlags)
{
    CChangeRecord::WriteHead(ctx, ar, *this, dwFlags);
    WriteVarCount64(ar, m_size);
}

void CChangeLeaf::WriteStrippedRecord(CChangeExecContext &ctx, CArcArchive &ar)
{
    WriteRecord(ctx, ar, CChangeRecord::StrippedFlags(GetFlags()));
}

void CChangeLeaf::WriteCopyRecord(CChangeExecContext &ctx, CArcArchive &ar, COpenItem &item, int nAction,
                                  BOOL bConvert, CProgressStep &step)
{
    WriteRecord(ctx, ar, CChangeRecord::FlagsWithAction(GetFlags(), nAction));
    const BXTREEINFO *info = item.GetInfo();
    CChangeRecord::WriteBlob(ar, info ? info->pProp : nullptr, info ? info->nPropSize : 0);
    WriteData(ctx, ar, bConvert, item, step);
}

void CChangeLeaf::WriteFailedRecord(CChangeExecContext &ctx, CProgressStep &step)
{
    // A failed record has only head and size; the FAILED status tells SkipFromVan that no blob or
    // data follows. The progress still moves by the item's size.
    WriteRecord(ctx, *ctx.GetVanOutput(), (GetFlags() & ~NODE_STATUS_MASK) | NODE_STATUS_FAILED);
    step.AddBytes(GetCopySize());
}

BOOL CChangeLeaf::ReadRecord(CChangeExecContext &ctx)
{
    if (!CChangeRecord::ReadHead(ctx, *this)) {
        // The size follows the head even when ReadHead returns FALSE, and must be taken to keep
        // the input in step. After a stop nothing more is read.
        if (ctx.IsRunning())
            m_size = ReadVarCount64(*ctx.GetInput());
        return FALSE;
    }
    m_size = ReadVarCount64(*ctx.GetInput());
    return TRUE;
}

void CChangeLeaf::WriteToVan(CChangeExecContext &ctx, CProgressStep &step, COpenItem *pSourceParent)
{
    // An old status must go first, because Report leaves a node that has one alone.
    SetFlags(GetFlags() & ~NODE_STATUS_MASK);
    CArcArchive &ar = *ctx.GetVanOutput();
    CChangeJournal *journal = GetJournal();
    CTreeType *type = journal ? journal->GetTreeType() : nullptr;
    BOOL convert = type && type->ConvertsData();
    BOOL ok = TRUE;
    const int action = static_cast<int>(NodeAction(GetFlags()));
    switch (action) {
    case NODE_ACTION_NONE:
    case NODE_ACTION_DELETE:
        WriteRecord(ctx, ar, GetFlags());
        break;
    case NODE_ACTION_COPYSPECIAL:
    case NODE_ACTION_COPY: {
        // An INI merge and a resolved location carry text wherever they are.
        const DWORD kind = NodeSpecialKind(GetFlags());
        if (action == NODE_ACTION_COPYSPECIAL && (kind == 1 || kind == 6))
            convert = TRUE;
        CTreeBranch *source = journal ? journal->GetSourceBranch() : nullptr;
        // Without a source branch, or when the item cannot be opened, a failed record is written,
        // so the van still holds one for this node.
        COpenItem *item = source ? source->OpenItem(pSourceParent, *this) : nullptr;
        if (item) {
            WriteCopyRecord(ctx, ar, *item, action, convert, step);
            delete item;
        } else {
            WriteFailedRecord(ctx, step);
            ok = FALSE;
        }
        break;
    }
    default:
        WriteStrippedRecord(ctx, ar);
        ok = FALSE;
        break;
    }
    // ok may still be TRUE after WriteData failed; the stop code set there makes Report count the
    // item as failed.
    ctx.Report(*this, ok);
}

void CChangeLeaf::WriteData(CChangeExecContext &ctx, CArcArchive &ar, BOOL bConvert, COpenItem &item,
                            CProgressStep &step)
{
    // Bytes written to the undo output do not move the progress. m_size is the size the journal
    // recorded and may differ from the size the item has now.
    ULONGLONG amountLeft = &ar == ctx.GetUndoOutput() ? 0 : m_size;
    const BXTREEINFO *info = item.GetInfo();
    const ULONGLONG size = info ? info->cbSize.QuadPart : 0;
    if (size == 0) {
        ar << static_cast<BYTE>(0);
        WriteVarCount64(ar, 0);
        step.AddBytes(amountLeft);
        return;
    }
    IStream *stream = nullptr;
    BYTE *buffer = ctx.GetBuffer();
    if (!buffer || !item.GetLeaf() ||
        FAILED(item.GetLeaf()->QueryInterface(IID_IStream, reinterpret_cast<void **>(&stream))) || !stream) {
        ctx.SetFailed();
        return;
    }
    // The limit is 61440 / 3 = 20480 bytes, so the value fits in the first half of the buffer and
    // its text can be encoded into the second half, from offset 30720.
    if (bConvert && size < CChangeExecContext::kConvertLimit) {
        // Small enough to convert: the whole value at once.
        const ULONG want = static_cast<ULONG>(size);
        ULONG got = 0;
        if (FAILED(stream->Read(buffer, want, &got)) || got != want) {
            ctx.SetFailed();
            stream->Release();
            return;
        }
        CChangeJournal *journal = GetJournal();
        CTreeType *type = journal ? journal->GetTreeType() : nullptr;
        const BOOL text = type && (type->GetTypeId() != TREETYPE_REGISTRY || IsRegistryText(*info));
        DWORD length = CChangeExecContext::kNameRoom;
        BYTE *converted = buffer + CChangeExecContext::kNameRoom;
        if (got > 2 && text && CTreeType::EncodeValueText(buffer, got, converted, length)) {
            ar << static_cast<BYTE>(1);
            WriteVarCount64(ar, length);
            ar.Write(converted, length);
        } else {
            ar << static_cast<BYTE>(0);
            WriteVarCount64(ar, got);
            ar.Write(buffer, got);
        }
    } else {
        ar << static_cast<BYTE>(0);
        WriteVarCount64(ar, size);
        for (ULONGLONG left = size; left && ctx.IsRunning();) {
            const ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(left, ctx.GetBufferSize()));
            ULONG got = 0;
            // A short read stops the run, since the count already written promises size bytes.
            if (FAILED(stream->Read(buffer, want, &got)) || got != want) {
                ctx.SetFailed();
                break;
            }
            ar.Write(buffer, got);
            left -= got;
            // Progress adds up to m_size whatever the real size. With 100000 recorded and 70000
            // present, the steps are 61440 and 8560, and the other 30000 follow after the loop;
            // with 130000 present they are 61440, 38560 and 0.
            const ULONGLONG advance = std::min<ULONGLONG>(got, amountLeft);
            amountLeft -= advance;
            // A Stop is taken at once, not only after a large file is done.
            ctx.SetContinue(step.AddBytes(advance));
        }
    }
    stream->Release();
    if (ctx.IsRunning())
        step.AddBytes(amountLeft);
}

void CChangeLeaf::SkipData(CChangeExecContext &ctx, CProgressStep &step)
{
    BOOL converted;
    ULONGLONG n;
    if (CChangeRecord::ReadDataHeader(ctx, converted, n))
        CChangeRecord::SkipBytes(ctx, n, GetCopySize(), step);
}

void CChangeLeaf::SkipFromVan(CChangeExecContext &ctx, CProgressStep &step)
{
    // FALSE alone does not end the skip, only a stopped run does, as the rest of the record must
    // still be passed over.
    if (!ReadRecord(ctx) && !ctx.IsRunning())
        return;
    if ((GetFlags() & NODE_STATUS_MASK) == NODE_STATUS_FAILED) {
        // Cleared so that the Report below can set the status and count the item.
        SetFlags(GetFlags() & ~NODE_STATUS_MASK);
        step.AddBytes(GetCopySize());
    } else {
        SkipContent(ctx, step);
    }
    ctx.Report(*this, FALSE);
}

void CChangeLeaf::SkipContent(CChangeExecContext &ctx, CProgressStep &step)
{
    // The blob comes before the data header, as WriteCopyRecord wrote them.
    if (IsCopy() && CChangeRecord::SkipBlob(ctx))
        SkipData(ctx, step);
}

COpenItem *CChangeLeaf::CreateFromVan(CChangeExecContext &ctx, COpenItem *pTargetParent)
{
    return CChangeRecord::CreateFromVan(ctx, *this, pTargetParent);
}
