#include "platform/portio/MemoryCable.h"

CMemoryCable::CMemoryCable(WORD wBase0, WORD wBase1)
{
    m_wires.data[0] = 0;
    m_wires.data[1] = 0;
    m_bases[0] = wBase0;
    m_bases[1] = wBase1;
    m_ends[0].Attach(&m_wires, 0);
    m_ends[1].Attach(&m_wires, 1);
    m_pPrevious = SetPortBackend(this);
}

CMemoryCable::~CMemoryCable()
{
    SetPortBackend(m_pPrevious);
}

BYTE CMemoryCable::In(WORD wPort)
{
    for (int n = 0; n < 2; ++n) {
        if (wPort == m_bases[n] + 1)
            return m_ends[n].ReadStatus();
        if (wPort == m_bases[n])
            return m_ends[n].ReadData();
    }
    return 0xFF;
}

void CMemoryCable::Out(WORD wPort, BYTE bValue)
{
    for (int n = 0; n < 2; ++n) {
        if (wPort == m_bases[n])
            m_ends[n].WriteData(bValue);
    }
}
