// CChangeRecord: the pieces of a journal node's record in a moving van or
// an undo van that subtrees and leaves share (counts, strings and 64-bit
// counts in the archive layer's forms; a raw byte is one byte as it is):
//
//   name field      raw byte 1 (converted) or 0 (as is), count n, n bytes
//   head            flags word (count), parent path (string), name field
//   property block  size p (count), p bytes: the tree server's block
//   data field      raw byte 1 (text converted) or 0, 64-bit count n, n bytes
//
// A subtree record is the head; a leaf record the head and the size (count).
// Names go converted only into a van (never into an undo van), when the tree
// type's encoder takes them. Everything read here comes from another
// computer: every length is bounded, and a record that breaks a bound is a
// damaged van (stop code 2), never an overrun of the transfer buffer.
#pragma once

#include "engine/journal/ChangeExecContext.h"

#include "platform/framework/Framework.h"

class CArcArchive;
class CNNode;
class COpenItem;
class CProgressStep;

class CChangeRecord {
public:
    // A name written as it is may be no longer than a string of the
    // archive layer; a converted one no longer than half the buffer.
    static const DWORD kMaxPlainName = 65536;

    // A node's flags word with the action given (the special-copy kind
    // kept only for action 4); and with status and action cleared.
    static DWORD FlagsWithAction(DWORD dwFlags, int nAction);
    static DWORD StrippedFlags(DWORD dwFlags);

    static void WriteHead(CChangeExecContext &ctx, CArcArchive &ar, CNNode &node, DWORD dwFlags);
    // The parent path and the name field of a node made from its flags word.
    // FALSE when the node must not be applied: with the context still
    // running, its name could not be decoded (the rest of the record
    // follows and is to be skipped); otherwise the van is damaged.
    static BOOL ReadHead(CChangeExecContext &ctx, CNNode &node);

    static void WriteName(CChangeExecContext &ctx, CArcArchive &ar, CNNode &node);
    static BOOL ReadName(CChangeExecContext &ctx, CNNode &node);

    static void WriteBlob(CArcArchive &ar, const BYTE *pData, DWORD dwSize);
    // The property block, read into the start of the transfer buffer.
    static BOOL ReadBlob(CChangeExecContext &ctx, const BYTE *&rpData, DWORD &rdwSize);
    static BOOL SkipBlob(CChangeExecContext &ctx);

    // Reads the property block and creates the node's item on the new
    // computer (its journal's target branch) under the open parent.
    static COpenItem *CreateFromVan(CChangeExecContext &ctx, CNNode &node, COpenItem *pTargetParent);

    // The data field's raw byte and count.
    static BOOL ReadDataHeader(CChangeExecContext &ctx, BOOL &rbConverted, ULONGLONG &rnSize);
    // Skips n bytes of the input, advancing the step by ullAmount over them:
    // by seeking where the input allows it, else through the buffer.
    static void SkipBytes(CChangeExecContext &ctx, ULONGLONG nBytes, ULONGLONG ullAmount, CProgressStep &step);

    // A string of the input of at most dwMaxLength bytes; longer: code 2.
    static BOOL ReadString(CChangeExecContext &ctx, CString &rText, DWORD dwMaxLength = kMaxPlainName);
};
