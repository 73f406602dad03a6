/*
 * Writes and reads the fields that subtree and leaf records are built from, and skips input that
 * is not applied. The functions keep no state of their own: the input, the transfer buffer and the
 * stop code belong to the context, and fields must be read in the order they were written.
 * Converted names, property blocks and skipped data share the start of that buffer, so one use
 * overwrites the last. A length out of bounds sets the stop code and returns FALSE, whereas an
 * undecodable name returns FALSE with the context still running.
 */
#include "engine/journal/ChangeRecord.h"

#include "engine/journal/ChangeJournal.h"
#include "engine/snapshot/Change.h"
#include "engine/snapshot/NNode.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeType.h"

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcHelper.h"
#include "engine/tasks/services/ProgressScope.h"

#include <algorithm>

namespace {

CChangeJournal *JournalOf(CNNode &node)
{
    CChange *change = node.AsChange();
    return change ? change->GetJournal() : nullptr;
}

CTreeType *TreeTypeOf(CNNode &node)
{
    CChangeJournal *journal = JournalOf(node);
    return journal ? journal->GetTreeType() : nullptr;
}

// Seeking skips this many bytes at most in one move (a 32-bit offset).
const ULONGLONG kSeekPiece = 1ull << 30;
// Shorter runs are cheaper to read than to seek over.
const ULONGLONG kSeekAtLeast = 4096;

} // namespace

// The kind bits are cleared with the action and put back only for a special copy, so going from
// action 4 to 3 drops the kind. Status bits pass through unchanged.
DWORD CChangeRecord::FlagsWithAction(DWORD dwFlags, int nAction)
{
    const DWORD kind = nAction == NODE_ACTION_COPYSPECIAL ? (dwFlags & NODE_SPECIAL_MASK) : 0;
    return (dwFlags & ~(NODE_ACTION_MASK | NODE_SPECIAL_MASK)) | ((static_cast<DWORD>(nAction) << NODE_ACTION_SHIFT) & NODE_ACTION_MASK) |
           kind;
}

// The special-copy kind goes too, while the subtree bit stays, so the reader can still tell a
// subtree from a leaf.
DWORD CChangeRecord::StrippedFlags(DWORD dwFlags)
{
    return dwFlags & ~(NODE_STATUS_MASK | NODE_ACTION_MASK | NODE_SPECIAL_MASK);
}

// Not symmetric with ReadHead: the flags word written here is read by the caller, which needs it
// to create the node.
void CChangeRecord::WriteHead(CChangeExecContext &ctx, CArcArchive &ar, CNNode &node, DWORD dwFlags)
{
    WriteVarCount(ar, dwFlags);
    CChange *change = node.AsChange();
    WriteArcString(ar, change ? change->GetParentPath() : "");
    WriteName(ctx, ar, node);
}

BOOL CChangeRecord::ReadHead(CChangeExecContext &ctx, CNNode &node)
{
    CString parentPath;
    if (!ReadString(ctx, parentPath))
        return FALSE;
    if (CChange *change = node.AsChange())
        change->SetParentPath(parentPath);
    return ReadName(ctx, node);
}

void CChangeRecord::WriteName(CChangeExecContext &ctx, CArcArchive &ar, CNNode &node)
{
    LPCSTR name = node.GetName();
    // Converted only into the van itself: an undo van stays on this computer.
    CTreeType *type = &ar == ctx.GetVanOutput() ? TreeTypeOf(node) : nullptr;
    BYTE *buffer = ctx.GetBuffer();
    if (type && buffer) {
        DWORD length = CChangeExecContext::kNameRoom;
        // The length goes in as the room and comes back as the encoded size; ReadName takes more
        // than kNameRoom for a damaged van.
        if (type->EncodeData(name, buffer, length) && length <= CChangeExecContext::kNameRoom) {
            ar << static_cast<BYTE>(1);
            WriteVarCount(ar, length);
            ar.Write(buffer, length);
            return;
        }
    }
    ar << static_cast<BYTE>(0);
    WriteArcString(ar, name);
}

BOOL CChangeRecord::ReadName(CChangeExecContext &ctx, CNNode &node)
{
    CArcArchive &ar = *ctx.GetInput();
    BYTE converted = 0;
    ar >> converted;
    if (converted > 1) {
        ctx.SetStop(CChangeExecContext::stopInput);
        return FALSE;
    }
    if (!converted) {
        CString name;
        if (!ReadString(ctx, name))
            return FALSE;
        node.SetName(name);
        return TRUE;
    }
    const DWORD n = ReadVarCount(ar);
    BYTE *buffer = ctx.GetBuffer();
    if (n > CChangeExecContext::kNameRoom || !buffer) {
        ctx.SetStop(CChangeExecContext::stopInput);
        return FALSE;
    }
    ReadExact(ar, buffer, n);
    CChangeJournal *journal = JournalOf(node);
    CTreeType *type = journal ? journal->GetTreeType() : nullptr;
    // Decoding goes behind the encoded bytes so that input and output do not overlap: for n = 10
    // the output starts at buffer + 10, with the buffer's size less 10 as room.
    DWORD room = ctx.GetBufferSize() - n;
    BYTE *out = buffer + n;
    // The decoded text ends with its zero; a name that does not decode is
    // not applied under any other name.
    if (!type || !type->DecodeData(journal->GetPathMap(), buffer, n, out, room) || room == 0 || out[room - 1] != 0)
        return FALSE;
    node.SetName(reinterpret_cast<LPCSTR>(out));
    return TRUE;
}

void CChangeRecord::WriteBlob(CArcArchive &ar, const BYTE *pData, DWORD dwSize)
{
    // A size without bytes behind it would make the reader take the following fields for the
    // block.
    if (!pData)
        dwSize = 0;
    WriteVarCount(ar, dwSize);
    if (dwSize)
        ar.Write(pData, dwSize);
}

// The pointer returned lies in the transfer buffer and holds only until the buffer is next used.
// An empty block succeeds with a null pointer.
BOOL CChangeRecord::ReadBlob(CChangeExecContext &ctx, const BYTE *&rpData, DWORD &rdwSize)
{
    rpData = nullptr;
    rdwSize = 0;
    CArcArchive &ar = *ctx.GetInput();
    const DWORD n = ReadVarCount(ar);
    BYTE *buffer = ctx.GetBuffer();
    if (n > CChangeExecContext::kMaxPropertyBlock || (n && !buffer)) {
        ctx.SetStop(CChangeExecContext::stopInput);
        return FALSE;
    }
    ReadExact(ar, buffer, n);
    rpData = n ? buffer : nullptr;
    rdwSize = n;
    return TRUE;
}

BOOL CChangeRecord::SkipBlob(CChangeExecContext &ctx)
{
    const BYTE *data;
    DWORD size;
    return ReadBlob(ctx, data, size);
}

COpenItem *CChangeRecord::CreateFromVan(CChangeExecContext &ctx, CNNode &node, COpenItem *pTargetParent)
{
    const BYTE *block;
    DWORD size;
    // The block is read before the target branch is looked up, so a null result for want of a
    // branch or an item still leaves the input just after the block.
    if (!ReadBlob(ctx, block, size))
        return nullptr;
    CChangeJournal *journal = JournalOf(node);
    CTreeBranch *target = journal ? journal->GetTargetBranch() : nullptr;
    return target ? target->CreateItem(pTargetParent, node, size, block) : nullptr;
}

BOOL CChangeRecord::ReadDataHeader(CChangeExecContext &ctx, BOOL &rbConverted, ULONGLONG &rnSize)
{
    CArcArchive &ar = *ctx.GetInput();
    BYTE converted = 0;
    ar >> converted;
    rnSize = ReadVarCount64(ar);
    // Converted text has to fit in the buffer to be decoded; plain data has no bound here, and
    // SkipBytes takes it in pieces.
    if (converted > 1 || (converted && rnSize > CChangeExecContext::kNameRoom)) {
        ctx.SetStop(CChangeExecContext::stopInput);
        return FALSE;
    }
    rbConverted = converted;
    return TRUE;
}

void CChangeRecord::SkipBytes(CChangeExecContext &ctx, ULONGLONG nBytes, ULONGLONG ullAmount, CProgressStep &step)
{
    CArcArchive &ar = *ctx.GetInput();
    CArcHelper *helper = ar.GetHelper();
    // Compressed input is read through, since nBytes does not count bytes of the file there.
    if (!ctx.m_bNoSeeking && nBytes >= kSeekAtLeast && !(helper && helper->IsCompressed())) {
        // The archive hands its unread bytes back to the file first; one
        // that cannot keeps them, and is read through instead.
        ar.Flush();
        if (ar.GetBufferedCount() == 0) {
            CFile *file = ar.GetFile();
            for (ULONGLONG left = nBytes; left;) {
                const ULONGLONG piece = std::min(left, kSeekPiece);
                file->Seek(static_cast<LONG>(piece), CFile::current);
                left -= piece;
            }
            step.AddBytes(ullAmount);
            return;
        }
    }
    BYTE *buffer = ctx.GetBuffer();
    BYTE scratch[4096];
    const DWORD room = buffer ? ctx.GetBufferSize() : sizeof scratch;
    if (!buffer)
        buffer = scratch;
    ULONGLONG left = nBytes, amountLeft = ullAmount;
    while (left && ctx.IsRunning()) {
        const UINT piece = static_cast<UINT>(std::min<ULONGLONG>(left, room));
        ReadExact(ar, buffer, piece);
        left -= piece;
        // With 10000 bytes, an amount of 6000 and a room of 4096, the pieces are 4096, 4096 and
        // 1808, and the step advances by 4096, 1904 and 0.
        const ULONGLONG advance = std::min<ULONGLONG>(piece, amountLeft);
        amountLeft -= advance;
        ctx.SetContinue(step.AddBytes(advance));
    }
    // Makes up an amount larger than the bytes skipped, or one cut short by a stop, so the step
    // gets ullAmount in full.
    if (amountLeft)
        step.AddBytes(amountLeft);
}

BOOL CChangeRecord::ReadString(CChangeExecContext &ctx, CString &rText, DWORD dwMaxLength)
{
    CArcArchive &ar = *ctx.GetInput();
    const DWORD n = ReadVarCount(ar);
    rText.Empty();
    // Checked before the bytes are read, so that a damaged count cannot ask for a huge string.
    if (n > dwMaxLength) {
        ctx.SetStop(CChangeExecContext::stopInput);
        return FALSE;
    }
    ReadArcStringBytes(ar, rText, n);
    return TRUE;
}
