// CPortCommand: one framed command of the cable. On the wire: the code
// byte, the data length as a variable-length integer, the data; the
// receiver answers 'Y' (accepted) or 'N'. The data is either borrowed from
// the caller or allocated here for a received command and freed with it.
#pragma once

#include <windows.h>

class CPortCommand {
public:
    enum : BYTE {
        Identify = 'I',    // 12 bytes: the caller's identify record
        SendSnapshot = 'T', // the server sends this computer's snapshot
        UnloadVan = 'U',   // the server receives and unloads a moving van
        Accept = 'Y',
        Refuse = 'N',
    };

    CPortCommand();
    // A command to send, with borrowed data.
    CPortCommand(BYTE bCode, const void *pData, UINT nLength);
    ~CPortCommand();
    CPortCommand(const CPortCommand &) = delete;
    CPortCommand &operator=(const CPortCommand &) = delete;

    // Back to an empty command (the owned data is freed).
    void Reset();
    // A buffer of nLength bytes owned by the command.
    BYTE *Allocate(UINT nLength);

    // The data length that a code carries: 12 for 'I', 0 for 'T' and 'U',
    // -1 for a code this program does not know.
    static int ExpectedLength(BYTE bCode);
    // A known code with the length it expects (only such a command gets
    // its data; anything else is refused).
    BOOL IsWellFormed() const;

    BYTE m_bCode;
    BOOL m_bAccepted;
    BYTE *m_pData;
    UINT m_nLength;
    BOOL m_bOwnsData;
};
