// The port instructions of the cable code. A program cannot execute the
// processor's "in" and "out" in user mode (they fault), so the register
// class calls these instead: the system-call table's PortIn and PortOut
// when a test put its own there (an in-memory cable, MemoryCable.h), else
// the port-I/O library's own pair of instructions (our stand-in ntport.dll
// simulates a cable on them).
#pragma once

#include <windows.h>

BYTE PortIn(WORD wPort);
void PortOut(WORD wPort, BYTE bValue);
