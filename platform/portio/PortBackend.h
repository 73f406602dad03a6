// The port instructions of the cable code. A program cannot execute the
// processor's "in" and "out" in user mode (they fault), so the register
// class calls this backend instead. By default the backend is the port-I/O
// library's own pair of instructions (our stand-in ntport.dll simulates a
// cable on them); tests and benchmarks put an in-memory cable in its place.
#pragma once

#include <windows.h>

class CPortBackend {
public:
    virtual ~CPortBackend() = default;
    virtual BYTE In(WORD wPort) = 0;
    virtual void Out(WORD wPort, BYTE bValue) = 0;
};

CPortBackend *GetPortBackend();
// Returns the previous backend; null puts the library's back.
CPortBackend *SetPortBackend(CPortBackend *pBackend);

inline BYTE PortIn(WORD wPort)
{
    return GetPortBackend()->In(wPort);
}

inline void PortOut(WORD wPort, BYTE bValue)
{
    GetPortBackend()->Out(wPort, bValue);
}
