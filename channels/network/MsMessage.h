// The discovery message, packed, integers little-endian:
//   0  u32  magic 5
//   4  u32  total length: 18 + the length of the name (its zero included)
//   8  u32  sequence: the sender's message number
//  12  u8   type: 2 connect to me, 3 who is there
//  13  u32  parameter: the TCP port on which the sender waits for the answer
//  17  n+1  the sending computer's name, ANSI, with its zero
#pragma once

#include <windows.h>

#include <stddef.h>

#pragma pack(push, 1)
struct MsMessage {
    DWORD dwMagic;
    DWORD dwLength;
    DWORD dwSequence;
    BYTE bType;
    DWORD dwParameter;
    char szSender[1];
};
#pragma pack(pop)

static_assert(offsetof(MsMessage, szSender) == 17, "the name follows 17 bytes of fields");

enum {
    MsMagic = 5,
    MsConnectToMe = 2,
    MsWhoIsThere = 3,
    // The fields and the name's zero.
    MsMinimumLength = 18,
    // A 15-character computer name: the largest message the datagram path reads.
    MsMaximumDatagram = 33,
    // A mailslot message this long or longer is not one of ours.
    MsMailslotLimit = 279,
};

// The number after dwPrevious: 0xFFFFFFFF is followed by 1, so 0 never goes
// out and can stand for a message that was not sent.
DWORD NextMsSequence(DWORD dwPrevious);

// A new message (free it with FreeMsMessage) of 18 + the name's length bytes.
MsMessage *BuildMsMessage(DWORD dwSequence, BYTE bType, DWORD dwParameter, LPCSTR lpszSender, DWORD *pcbMessage);
void FreeMsMessage(MsMessage *pMessage);

// Whether cbReceived bytes are a message that may be used: at least 18
// bytes, magic 5, the length field equal to the bytes received and the
// name's zero inside them.
BOOL IsUsableMsMessage(const void *pBytes, DWORD cbReceived);
