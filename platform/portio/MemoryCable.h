// Two parallel ports joined by a cable in this process's memory: end 0 at
// one base address, end 1 at another. It is the port backend while it
// lives, for tests and benchmarks that run both ends in one process, each
// end on a thread of its own (an end's faults and counters belong to the
// thread that uses that end).
#pragma once

#include "platform/portio/CableWires.h"
#include "platform/portio/PortBackend.h"

class CMemoryCable : public CPortBackend {
public:
    explicit CMemoryCable(WORD wBase0 = 0x378, WORD wBase1 = 0x278);
    ~CMemoryCable() override;
    CMemoryCable(const CMemoryCable &) = delete;
    CMemoryCable &operator=(const CMemoryCable &) = delete;

    CCableEnd &End(int n) { return m_ends[n & 1]; }
    WORD GetBase(int n) const { return m_bases[n & 1]; }

    BYTE In(WORD wPort) override;
    void Out(WORD wPort, BYTE bValue) override;

private:
    CableWires m_wires;
    CCableEnd m_ends[2];
    WORD m_bases[2];
    CPortBackend *m_pPrevious;
};
