/*
 * Applies a separate XOR mask in each direction: with write mask 0x0B, Write(0x04) puts 0x0F on
 * the port, while GetLast gives 0x04.
 */
#include "channels/parallel/PortRegister.h"

#include "platform/portio/PortInstructions.h"

CPortRegister::CPortRegister(WORD wAddress, BYTE bReadMask, BYTE bWriteMask)
    : m_wAddress(wAddress), m_bReadMask(bReadMask), m_bWriteMask(bWriteMask), m_bLast(0)
{
}

BYTE CPortRegister::Read()
{
    m_bLast = static_cast<BYTE>(PortIn(m_wAddress) ^ m_bReadMask);
    return m_bLast;
}

void CPortRegister::Write(BYTE bValue)
{
    PortOut(m_wAddress, static_cast<BYTE>(bValue ^ m_bWriteMask));
    m_bLast = bValue;
}
