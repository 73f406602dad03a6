// The van forms of names and registry string values. Every decoder is
// bounded by its source: the other computer's bytes are outside input.
#include "engine/snapshot/TreeType.h"

#include "engine/tasks/services/EncodeShortNames.h"
#include "engine/tasks/services/StlOutBufA.h"

#include <string.h>

#include <algorithm>
#include <string>

// rdwLength is the room in the buffer on entry and the length written on success. Text that does
// not fit gives FALSE.
BOOL CTreeType::EncodeText(LPCSTR lpszText, BYTE *pBuffer, DWORD &rdwLength)
{
    CStlOutBufA os(reinterpret_cast<char *>(pBuffer), rdwLength);
    CEncodeShortNames encoder;
    if (!encoder.Encode(lpszText, os) || os.Failed())
        return FALSE;
    rdwLength = static_cast<DWORD>(os.Length());
    return TRUE;
}

BOOL CTreeType::DecodeText(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength, BYTE *pBuffer,
                           DWORD &rdwLength, DWORD *pdwUsed)
{
    CStlOutBufA os(reinterpret_cast<char *>(pBuffer), rdwLength);
    CEncodeShortNames decoder;
    const BYTE *cursor = pSource;
    if (!decoder.Decode(cursor, pSource + dwSourceLength, os, pMap) || os.Failed())
        return FALSE;
    rdwLength = static_cast<DWORD>(os.Length());
    // Decode moves the cursor past what it read. DecodeValueText needs this count to find where
    // the next text starts.
    if (pdwUsed)
        *pdwUsed = static_cast<DWORD>(cursor - pSource);
    return TRUE;
}

// Byte 0 of the result is the number of zero bytes in the data, which must fit in a byte, and the
// strings follow. "ab\0cd\0\0" stores 3 and two strings, "ab\0" stores 1 and one string, and "ab"
// stores 0 and one string, so the decoder can restore the missing terminator as missing.
BOOL CTreeType::EncodeValueText(const BYTE *pData, DWORD dwSize, BYTE *pBuffer, DWORD &rdwLength)
{
    if (dwSize == 0 || rdwLength == 0)
        return FALSE;
    const DWORD zeros = static_cast<DWORD>(std::count(pData, pData + dwSize, 0));
    if (zeros > 255)
        return FALSE;
    // A single zero must be the last byte, and with several the last two bytes must be zero, as
    // REG_MULTI_SZ ends. "a\0b" is refused.
    if (zeros > 0 && (pData[dwSize - 1] != 0 || (zeros > 1 && (dwSize < 2 || pData[dwSize - 2] != 0))))
        return FALSE;
    // A value without a terminator is copied into one that has it, so the
    // encoder never reads past the data.
    std::string data(reinterpret_cast<const char *>(pData), dwSize);
    if (zeros == 0)
        data.push_back('\0');

    pBuffer[0] = static_cast<BYTE>(zeros);
    DWORD used = 1;
    // The last zero of a multi-string closes the list and ends no string of its own, hence one
    // less: 3 gives 2. Counts 0 and 1 both give 1.
    const DWORD strings = std::max<DWORD>(zeros, 2) - 1;
    size_t at = 0;
    for (DWORD i = 0; i < strings; ++i) {
        if (at >= data.size())
            return FALSE;
        // Goes in as the space left and comes back as the bytes written.
        DWORD room = rdwLength - used;
        if (!EncodeText(data.c_str() + at, pBuffer + used, room))
            return FALSE;
        used += room;
        at += strlen(data.c_str() + at) + 1;
    }
    rdwLength = used;
    return TRUE;
}

BOOL CTreeType::DecodeValueText(const CPathMap *pMap, const BYTE *pSource, DWORD dwSourceLength, BYTE *pBuffer,
                                DWORD &rdwLength)
{
    if (dwSourceLength == 0 || rdwLength == 0)
        return FALSE;
    const DWORD zeros = pSource[0];
    const DWORD strings = std::max<DWORD>(zeros, 2) - 1;
    DWORD in = 1, out = 0;
    for (DWORD i = 0; i < strings; ++i) {
        // Fewer texts than announced: the source ends first.
        if (in >= dwSourceLength)
            return FALSE;
        // Each text may use only what is left of the source and of the buffer.
        DWORD room = rdwLength - out, taken = 0;
        if (!DecodeText(pMap, pSource + in, dwSourceLength - in, pBuffer + out, room, &taken))
            return FALSE;
        in += taken;
        out += room;
    }
    // Adds the zero that closes the list, which was not encoded as a string: for a count of 3, two
    // texts and then this byte.
    if (zeros > 1) {
        if (out >= rdwLength)
            return FALSE;
        pBuffer[out++] = 0;
    }
    // With a count of 0 the value had no terminator, so the one decoded with the text is left out
    // of the length: "ab" takes 3 bytes and is reported as 2.
    rdwLength = zeros == 0 ? out - 1 : out;
    return TRUE;
}
