/*
 * Turns three 32-bit values into a 12-byte record and back, with a fixed byte order.
 */
#include "channels/parallel/PortIdentity.h"

namespace {

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void PutU32(BYTE *p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD GetU32(const BYTE *p)
{
    // The top byte is widened to DWORD before the shift, which would otherwise reach the sign bit
    // of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

} // namespace

CPortIdentity::CPortIdentity() : m_dwTag(Tag), m_dwProgramVersion(ProgramVersion), m_dwProtocolVersion(ProtocolVersion) {}

CPortIdentity::CPortIdentity(DWORD dwTag, DWORD dwProgramVersion, DWORD dwProtocolVersion)
    : m_dwTag(dwTag), m_dwProgramVersion(dwProgramVersion), m_dwProtocolVersion(dwProtocolVersion)
{
}

void CPortIdentity::Store(BYTE *pRecord) const
{
    PutU32(pRecord, m_dwTag);
    PutU32(pRecord + 4, m_dwProgramVersion);
    PutU32(pRecord + 8, m_dwProtocolVersion);
}

CPortIdentity CPortIdentity::Load(const BYTE *pRecord)
{
    return CPortIdentity(GetU32(pRecord), GetU32(pRecord + 4), GetU32(pRecord + 8));
}

// The program version is left out, so ends that differ only in it still match.
BOOL CPortIdentity::Matches(const CPortIdentity &other) const
{
    return m_dwTag == other.m_dwTag && m_dwProtocolVersion == other.m_dwProtocolVersion;
}
