// CPortRegister: one register of a parallel port, read and written through
// the port instructions of platform/portio/PortInstructions.h. Every value read is
// XORed with the read mask and every value written with the write mask;
// the register remembers the value last read (after the mask) or last
// written (before it).
#pragma once

#include <windows.h>

class CPortRegister {
public:
    CPortRegister(WORD wAddress, BYTE bReadMask, BYTE bWriteMask);

    BYTE Read();
    void Write(BYTE bValue);
    BYTE GetLast() const { return m_bLast; }
    WORD GetAddress() const { return m_wAddress; }

private:
    WORD m_wAddress;
    BYTE m_bReadMask;
    BYTE m_bWriteMask;
    BYTE m_bLast;
};
