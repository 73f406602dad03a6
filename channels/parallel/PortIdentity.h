// CPortIdentity: the identify record that the two ends of a cable exchange,
// 12 bytes little-endian: the tag "QDLK" (as a 32-bit value whose first
// character is the most significant byte), the program version and the
// protocol version. Two ends match when tag and protocol version agree; the
// program version is not compared.
#pragma once

#include <windows.h>

class CPortIdentity {
public:
    enum : DWORD {
        Tag = 0x51444C4B, // 'QDLK'
        ProgramVersion = 0x02200233,
        ProtocolVersion = 3,
    };
    enum { RecordSize = 12 };

    // This program's identity.
    CPortIdentity();
    CPortIdentity(DWORD dwTag, DWORD dwProgramVersion, DWORD dwProtocolVersion);

    void Store(BYTE *pRecord) const;
    static CPortIdentity Load(const BYTE *pRecord);
    BOOL Matches(const CPortIdentity &other) const;

    DWORD m_dwTag;
    DWORD m_dwProgramVersion;
    DWORD m_dwProtocolVersion;
};
