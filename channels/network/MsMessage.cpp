/*
 * Lays a message out in a single byte array sized for its name, and checks received bytes before
 * their fields are relied on. What BuildMsMessage returns must go to FreeMsMessage, because it was
 * allocated as a BYTE array.
 */
#include "channels/network/MsMessage.h"

#include <string.h>

DWORD NextMsSequence(DWORD dwPrevious)
{
    return dwPrevious == 0xFFFFFFFF ? 1 : dwPrevious + 1;
}

MsMessage *BuildMsMessage(DWORD dwSequence, BYTE bType, DWORD dwParameter, LPCSTR lpszSender, DWORD *pcbMessage)
{
    const DWORD nameLength = static_cast<DWORD>(strlen(lpszSender ? lpszSender : ""));
    // The minimum already counts the name's zero: "DESK" gives 18 + 4 = 22, and the copy of 5
    // bytes to offset 17 ends exactly there.
    const DWORD size = MsMinimumLength + nameLength;
    BYTE *bytes = new BYTE[size];
    MsMessage *message = reinterpret_cast<MsMessage *>(bytes);
    message->dwMagic = MsMagic;
    message->dwLength = size;
    message->dwSequence = dwSequence;
    message->bType = bType;
    message->dwParameter = dwParameter;
    memcpy(message->szSender, lpszSender ? lpszSender : "", nameLength + 1);
    *pcbMessage = size;
    return message;
}

void FreeMsMessage(MsMessage *pMessage)
{
    delete[] reinterpret_cast<BYTE *>(pMessage);
}

BOOL IsUsableMsMessage(const void *pBytes, DWORD cbReceived)
{
    if (!pBytes || cbReceived < MsMinimumLength)
        return FALSE;
    const MsMessage *message = static_cast<const MsMessage *>(pBytes);
    if (message->dwMagic != MsMagic || message->dwLength != cbReceived)
        return FALSE;
    // For 22 bytes, 22 - 17 = 5 are searched, so a name without its zero never leads a reader past
    // the end.
    const DWORD nameBytes = cbReceived - offsetof(MsMessage, szSender);
    return memchr(message->szSender, 0, nameBytes) != nullptr;
}
