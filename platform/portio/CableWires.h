// The simulated parallel cable: a crossed nibble cable between two ports.
// Each end's data register D0-D4 drives the other end's status lines S3-S7
// (D3 to S6 is strobe and acknowledge); the status register reads bit 7
// inverted, as a port's hardware does. The wires are the two ends' data
// registers, kept where both ends reach them: in this process's memory (two
// threads) or in a file both computers map (two processes).
#pragma once

#include <windows.h>

struct CableWires {
    volatile LONG data[2];
};

// Faults put on what one end reads, for tests. Nibbles are counted at that
// end from the moment the faults are set: each time it sees the peer's
// strobe fall (the first sample of a nibble).
struct CableFaults {
    DWORD dwGlitchFirstSample; // the n-th nibble's first sample reads a line wrong (0: none)
    DWORD dwGlitchPair;        // both samples of the n-th nibble read the same line wrong (0: none)
    BOOL bFreeze;              // the peer's lines stop changing...
    DWORD dwFreezeAfter;       // ...after this many nibbles
    DWORD dwNoisePerMillion;   // chance, per status read, that one nibble line reads wrong
    DWORD dwNoiseSeed;
};

// One end of the cable: what its port's two registers read and write.
class CCableEnd {
public:
    enum : BYTE { StatusInverted = 0x80, StrobeLine = 0x08 };

    CCableEnd();
    void Attach(CableWires *pWires, int nEnd);
    BOOL IsAttached() const { return m_pWires != nullptr; }
    // Replaces the faults and starts counting nibbles again.
    void SetFaults(const CableFaults &faults);

    // The status register as the port gives it (bit 7 inverted). Reads that
    // keep giving the same value yield the processor: a few at once, and
    // long unchanging waits sleep a little.
    BYTE ReadStatus();
    BYTE ReadData() const;
    void WriteData(BYTE bValue);

    DWORD GetNibbleCount() const { return m_nNibbles; }
    // Reads that a fault changed.
    DWORD GetFaultCount() const { return m_nFaults; }

    // The status lines S3-S7 that a data value drives on the other end.
    static BYTE LinesFrom(LONG data) { return static_cast<BYTE>((data & 0x1F) << 3); }

private:
    BYTE Noise();
    void YieldWhenUnchanged(BYTE raw);

    CableWires *m_pWires;
    int m_nEnd;
    CableFaults m_faults;
    BOOL m_bPeerStrobeLow;
    BOOL m_bPairPending;
    BOOL m_bFrozen;
    BYTE m_frozen;
    DWORD m_nNibbles;
    DWORD m_nFaults;
    DWORD m_random;
    BYTE m_last;
    DWORD m_nSame;
};
