/*
 * Sends and receives data in checked blocks with one reply byte per block, so the two ends work in
 * lock step. Write cuts its data up for WriteBlock, which returns once the peer has accepted all
 * of the piece. Read hands out what m_pBlock holds and has ReadBlock fetch more when that is used
 * up; m_nReadPos and m_nLeft mark the unread part between calls.
 */
#include "engine/archive/ValidateFile.h"

#include "engine/archive/ArchiveRes.h"
#include "engine/archive/BxException.h"

#include <string.h>
#include <zlib.h>

IMPLEMENT_DYNAMIC(CValidateFile, CForwardFile)

CValidateFile::CValidateFile(CFile *pChannel)
    : CForwardFile(pChannel), m_pBlock(new BYTE[BlockSize]), m_nReadPos(0), m_nLeft(0)
{
}

CValidateFile::~CValidateFile()
{
    delete[] m_pBlock;
}

DWORD CValidateFile::CheckValue(const void *lpData, UINT nCount)
{
    return static_cast<DWORD>(crc32(0, static_cast<const Bytef *>(lpData), nCount)) ^ 0xFFFFFFFFu;
}

void CValidateFile::ReadInner(void *lpBuf, UINT nCount)
{
    BYTE *p = static_cast<BYTE *>(lpBuf);
    while (nCount > 0) {
        UINT n = m_pInner->Read(p, nCount);
        if (n == 0)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_pInner->GetFilePath());
        p += n;
        nCount -= n;
    }
}

BYTE CValidateFile::ReadByte()
{
    BYTE b = 0;
    ReadInner(&b, 1);
    return b;
}

void CValidateFile::WriteByte(BYTE b)
{
    m_pInner->Write(&b, 1);
}

void CValidateFile::Write(const void *lpBuf, UINT nCount)
{
    const BYTE *p = static_cast<const BYTE *>(lpBuf);
    while (nCount > 0) {
        UINT n = nCount < BlockSize ? nCount : BlockSize;
        WriteBlock(p, n, WriteTries);
        // Only accepted data bytes count; frame bytes and repeats do not.
        m_nCount += n;
        p += n;
        nCount -= n;
    }
}

void CValidateFile::WriteBlock(const BYTE *pData, UINT nLength, int nTries)
{
    // With 4 tries, a block of 4096 that keeps being refused shrinks to 2048, 1024 and 512, and at
    // 256 the user is asked. A yes buys one more try for this piece only; if that is refused too,
    // its halves ask again.
    if (nTries <= 0) {
        if (AfxMessageBox(IDS_TOO_MANY_BLOCK_ERRORS, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            WriteByte(TypeGiveUp);
            ThrowErrorId(IDS_WRITEBLOCK_TOO_MANY_ERRORS);
        }
        nTries = 1;
    }
    // One write for the whole block: type, length, data and check value.
    BYTE frame[1 + 4 + BlockSize + 4];
    UINT size = 0;
    if (nLength == BlockSize) {
        frame[size++] = TypeFull;
    } else {
        frame[size++] = TypeSized;
        DWORD len = nLength;
        memcpy(frame + size, &len, 4);
        size += 4;
    }
    memcpy(frame + size, pData, nLength);
    size += nLength;
    DWORD check = CheckValue(pData, nLength);
    memcpy(frame + size, &check, 4);
    size += 4;
    m_pInner->Write(frame, size);

    BYTE reply = ReadByte();
    if (reply == ReplyAccepted)
        return;
    if (reply != ReplyRejected) {
        CString text;
        text.FormatMessage(IDS_WRITEBLOCK_ILLEGAL_COMMAND, static_cast<int>(reply));
        ThrowErrorText(text);
    }
    // The halves go out in order, so the receiver gets the data in sequence; 5 bytes split into 2
    // and 3. A single byte is repeated whole.
    if (nLength > 1) {
        UINT half = nLength / 2;
        WriteBlock(pData, half, nTries - 1);
        WriteBlock(pData + half, nLength - half, nTries - 1);
    } else {
        WriteBlock(pData, nLength, nTries - 1);
    }
}

void CValidateFile::ReadBlock()
{
    m_nReadPos = 0;
    UINT length;
    for (;;) {
        BYTE type = ReadByte();
        if (type == TypeFull) {
            length = BlockSize;
        } else if (type == TypeSized) {
            DWORD len = 0;
            ReadInner(&len, 4);
            // Checked before the data is read, because m_pBlock holds just BlockSize bytes.
            if (len > BlockSize)
                ThrowErrorId(IDS_READBLOCK_TOO_BIG);
            length = len;
        } else {
            ThrowErrorId(IDS_READBLOCK_TOO_MANY_ERRORS);
        }
        DWORD check = 0;
        ReadInner(m_pBlock, length);
        ReadInner(&check, 4);
        if (check == CheckValue(m_pBlock, length))
            break;
        // The sender may answer with a smaller block, so the loop starts again at the type byte.
        WriteByte(ReplyRejected);
    }
    WriteByte(ReplyAccepted);
    m_nLeft = length;
}

UINT CValidateFile::Read(void *lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    // An empty block carries nothing; wait for one with data.
    while (m_nLeft == 0)
        ReadBlock();
    UINT n = nCount < m_nLeft ? nCount : m_nLeft;
    memcpy(lpBuf, m_pBlock + m_nReadPos, n);
    m_nReadPos += n;
    m_nLeft -= n;
    m_nCount += n;
    return n;
}
