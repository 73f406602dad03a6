// CArcFileType: what the 9-byte header of one kind of file says and which
// versions a reader accepts.
#pragma once

#include "platform/framework/Framework.h"

// A four-character signature: the first character is the most significant
// byte ('MVan' = 0x4D56616E), so a file stored little-endian begins with the
// characters reversed.
constexpr DWORD ArcSignature(char a, char b, char c, char d)
{
    return (static_cast<DWORD>(static_cast<BYTE>(a)) << 24) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(c)) << 8) | static_cast<DWORD>(static_cast<BYTE>(d));
}

class CArcFileType {
public:
    CArcFileType() = default;
    CArcFileType(DWORD dwSignature, DWORD dwVersion) { Init(dwSignature, dwVersion); }
    CArcFileType(DWORD dwSignature, DWORD dwVersion, DWORD dwLowest) { InitRange(dwSignature, dwVersion, dwLowest); }

    // Accepts exactly this version.
    void Init(DWORD dwSignature, DWORD dwVersion);
    // Accepts dwLowest up to dwVersion.
    void InitRange(DWORD dwSignature, DWORD dwVersion, DWORD dwLowest);

    BOOL Accepts(DWORD dwVersion) const { return m_dwLowest <= dwVersion && dwVersion <= m_dwHighest; }

    DWORD m_dwSignature = 0;
    DWORD m_dwVersion = 0;
    DWORD m_dwLowest = 0;
    DWORD m_dwHighest = 0;
};

// The kinds of file. The journal list's signature is the owning task's tag,
// put in before writing.
extern CArcFileType g_arcTypeJournalList; // .qdj, version 9, reads 8-9
extern CArcFileType g_arcTypeVan;         // .qdv and undo vans, 'MVan' 15
extern CArcFileType g_arcTypeComputer;    // .qds, 'Comp' 9
extern CArcFileType g_arcTypeRuleSet;     // .qdr, 'Rule' 5
