/*
 * Joins two simulated ports through one set of wires and puts its own functions into the
 * system-call table. The table holds plain function pointers, so the static TableIn and TableOut
 * find the object through g_pCable. The constructor saves the former entries and the destructor
 * puts them back.
 */
#include "platform/portio/MemoryCable.h"

namespace {
CMemoryCable *g_pCable = nullptr;
}

CMemoryCable::CMemoryCable(WORD wBase0, WORD wBase1)
{
    m_wires.data[0] = 0;
    m_wires.data[1] = 0;
    m_bases[0] = wBase0;
    m_bases[1] = wBase1;
    m_ends[0].Attach(&m_wires, 0);
    m_ends[1].Attach(&m_wires, 1);
    // Set before the table changes, so that a call coming through the table finds the cable.
    g_pCable = this;
    m_pfnPrevIn = SystemCalls().PortIn;
    m_pfnPrevOut = SystemCalls().PortOut;
    SystemCalls().PortIn = &CMemoryCable::TableIn;
    SystemCalls().PortOut = &CMemoryCable::TableOut;
}

CMemoryCable::~CMemoryCable()
{
    SystemCalls().PortIn = m_pfnPrevIn;
    SystemCalls().PortOut = m_pfnPrevOut;
    g_pCable = nullptr;
}

BYTE WINAPI CMemoryCable::TableIn(WORD wPort)
{
    return g_pCable ? g_pCable->In(wPort) : 0xFF;
}

void WINAPI CMemoryCable::TableOut(WORD wPort, BYTE bValue)
{
    if (g_pCable)
        g_pCable->Out(wPort, bValue);
}

BYTE CMemoryCable::In(WORD wPort)
{
    for (int n = 0; n < 2; ++n) {
        // With base 0x378, address 0x379 reads the status and 0x378 the data.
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
