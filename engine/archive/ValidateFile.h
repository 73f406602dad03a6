// CValidateFile: the layer that makes a raw byte channel (the parallel
// cable) safe. Written bytes go out as blocks of at most 4096 bytes, each
// with its length and a check value, and the receiver acknowledges each
// one; a rejected block is sent again in halves, and after a few tries the
// user is asked whether to go on.
//
// On the wire (little-endian): type 1 (exactly 4096 data bytes follow) or
// type 2 (a u32 length of at most 4096 follows), the data, the u32 check
// value. Replies: 0x10 accepted, 0x11 send again. A sender that gives up
// sends the byte 3 in place of a block type.
#pragma once

#include "engine/archive/ForwardFile.h"

class CValidateFile : public CForwardFile {
    DECLARE_DYNAMIC(CValidateFile)
public:
    static const UINT BlockSize = 4096;
    static const int WriteTries = 4;
    enum : BYTE { TypeFull = 1, TypeSized = 2, TypeGiveUp = 3, ReplyAccepted = 0x10, ReplyRejected = 0x11 };

    // Owns pChannel.
    explicit CValidateFile(CFile *pChannel);
    ~CValidateFile() override;

    // Bytes handed out; fewer than asked when the current block ends.
    UINT Read(void *lpBuf, UINT nCount) override;
    void Write(const void *lpBuf, UINT nCount) override;

    // Exactly nCount bytes from the channel; a channel that gives nothing
    // more raises the archive exception's end of file.
    void ReadInner(void *lpBuf, UINT nCount);

    // The block check value: the common CRC-32 of the data, complemented
    // (so "abc" gives 0xCADBBE3D).
    static DWORD CheckValue(const void *lpData, UINT nCount);

protected:
    void WriteBlock(const BYTE *pData, UINT nLength, int nTries);
    void ReadBlock();

private:
    BYTE ReadByte();
    void WriteByte(BYTE b);

    BYTE *m_pBlock;
    UINT m_nReadPos;
    UINT m_nLeft;
};
