// Two parallel ports joined by a cable in this process's memory: end 0 at
// one base address, end 1 at another. While it lives its port instructions
// are the system-call table's (common/SystemCalls.h), for tests and
// benchmarks that run both ends in one process, each end on a thread of its
// own (an end's faults and counters belong to the thread that uses that
// end). One at a time.
#pragma once

#include "common/SystemCalls.h"
#include "platform/portio/CableWires.h"

class CMemoryCable {
public:
    explicit CMemoryCable(WORD wBase0 = 0x378, WORD wBase1 = 0x278);
    ~CMemoryCable();
    CMemoryCable(const CMemoryCable &) = delete;
    CMemoryCable &operator=(const CMemoryCable &) = delete;

    CCableEnd &End(int n) { return m_ends[n & 1]; }
    WORD GetBase(int n) const { return m_bases[n & 1]; }

    BYTE In(WORD wPort);
    void Out(WORD wPort, BYTE bValue);

private:
    static BYTE WINAPI TableIn(WORD wPort);
    static void WINAPI TableOut(WORD wPort, BYTE bValue);

    CableWires m_wires;
    CCableEnd m_ends[2];
    WORD m_bases[2];
    decltype(CSystemCalls::PortIn) m_pfnPrevIn;
    decltype(CSystemCalls::PortOut) m_pfnPrevOut;
};
