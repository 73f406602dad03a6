#include "platform/portio/CableWires.h"

#include <string.h>

namespace {

// The line a glitch flips: nibble bit 0 (S3).
const BYTE kGlitchLine = 0x08;
// The lines noise may flip: the four that carry nibble bits. Strobe (S6)
// and the unused bits 0-2 are left alone.
const BYTE kNoiseLines[4] = {0x08, 0x10, 0x20, 0x80};

// Identical reads before the first yield, and before waits start to sleep.
const DWORD kReadsBeforeYield = 8;
const DWORD kReadsBeforeSleep = 200000;

} // namespace

CCableEnd::CCableEnd()
    : m_pWires(nullptr), m_nEnd(0), m_bPeerStrobeLow(TRUE), m_bPairPending(FALSE), m_bFrozen(FALSE), m_frozen(0),
      m_nNibbles(0), m_nFaults(0), m_random(1), m_last(0), m_nSame(0)
{
    memset(&m_faults, 0, sizeof m_faults);
}

void CCableEnd::Attach(CableWires *pWires, int nEnd)
{
    m_pWires = pWires;
    m_nEnd = nEnd & 1;
    m_bPeerStrobeLow = pWires ? !(pWires->data[1 - m_nEnd] & StrobeLine) : TRUE;
}

void CCableEnd::SetFaults(const CableFaults &faults)
{
    m_faults = faults;
    m_nNibbles = 0;
    m_nFaults = 0;
    m_bPairPending = FALSE;
    m_bFrozen = FALSE;
    m_random = faults.dwNoiseSeed ? faults.dwNoiseSeed : 0x2545F491u;
}

BYTE CCableEnd::Noise()
{
    if (!m_faults.dwNoisePerMillion)
        return 0;
    // xorshift32: cheap, and the same seed gives the same noise.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    if (m_random % 1000000u >= m_faults.dwNoisePerMillion)
        return 0;
    return kNoiseLines[(m_random >> 20) & 3];
}

void CCableEnd::YieldWhenUnchanged(BYTE raw)
{
    if (raw != m_last) {
        m_last = raw;
        m_nSame = 0;
        return;
    }
    if (++m_nSame < kReadsBeforeYield)
        return;
    if (m_nSame < kReadsBeforeSleep)
        SwitchToThread();
    else
        Sleep(1);
}

BYTE CCableEnd::ReadStatus()
{
    if (!m_pWires)
        return StatusInverted;
    if (m_bFrozen) {
        YieldWhenUnchanged(m_frozen);
        return m_frozen;
    }
    LONG peer = m_pWires->data[1 - m_nEnd];
    BYTE lines = LinesFrom(peer);
    BYTE wrong = 0;
    BOOL strobeLow = !(peer & StrobeLine);
    if (strobeLow && !m_bPeerStrobeLow) {
        // The peer has begun a nibble: this read is its first sample.
        ++m_nNibbles;
        if (m_nNibbles == m_faults.dwGlitchFirstSample || m_nNibbles == m_faults.dwGlitchPair)
            wrong = kGlitchLine;
        m_bPairPending = m_nNibbles == m_faults.dwGlitchPair;
    } else if (!strobeLow && m_bPeerStrobeLow && m_bPairPending) {
        // The second sample of the same nibble, wrong in the same way.
        wrong = kGlitchLine;
        m_bPairPending = FALSE;
    }
    m_bPeerStrobeLow = strobeLow;
    wrong |= Noise();
    if (wrong)
        ++m_nFaults;
    BYTE raw = static_cast<BYTE>((lines ^ wrong) ^ StatusInverted);
    if (m_faults.bFreeze && m_nNibbles >= m_faults.dwFreezeAfter) {
        m_bFrozen = TRUE;
        m_frozen = raw;
    }
    YieldWhenUnchanged(raw);
    return raw;
}

BYTE CCableEnd::ReadData() const
{
    return m_pWires ? static_cast<BYTE>(m_pWires->data[m_nEnd]) : 0;
}

void CCableEnd::WriteData(BYTE bValue)
{
    if (m_pWires)
        InterlockedExchange(&m_pWires->data[m_nEnd], bValue);
}
