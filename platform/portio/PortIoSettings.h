// The settings of our stand-in port library: which LPT ports this computer
// has, which one the cable is plugged into, which end of the cable this
// computer is, the file that holds the cable's wires, and faults for tests.
// They are read from the registry key HKEY_LOCAL_MACHINE\Software\PortIO,
// or from the key that the environment variable PORTIO_KEY names (a full
// path below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER), so that two processes
// of one computer can be the two ends of a cable.
//
// Values (all optional):
//   "Ports"        text, the LPT numbers that exist ("1,3"); default "1"
//   "Cable Port"   DWORD, the LPT number the cable is plugged into; default 1
//   "End"          DWORD, 0 or 1: this computer's end of the cable
//   "Cable"        text, the cable file; without one the port's lines
//                  connect to nothing
//   "Deny"         DWORD, 1: access to the ports is refused
//   "Timeout"      DWORD, milliseconds: a short time-out for tests
//   "Glitch First Sample", "Glitch Pair", "Freeze After", "Noise",
//   "Noise Seed"   DWORDs, the faults of CableFaults ("Freeze After" present
//                  means the peer freezes after that many nibbles)
#pragma once

#include "platform/portio/CableWires.h"

#include <string>

struct CPortIoSettings {
    CPortIoSettings();

    // From the registry; what is missing keeps its default.
    static CPortIoSettings Read();
    // The usual base addresses: LPT1 0x378, LPT2 0x278, LPT3 0x3BC.
    static WORD StandardBase(int nLpt);

    BOOL HasPort(int nLpt) const { return nLpt >= 1 && nLpt <= 3 && (dwPorts & (1u << (nLpt - 1))); }

    DWORD dwPorts; // bit n-1: LPTn exists
    DWORD dwCablePort;
    DWORD dwEnd;
    std::string strCable;
    BOOL bDeny;
    DWORD dwTimeout;
    CableFaults faults;
};
