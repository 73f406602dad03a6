// ntport.dll, our stand-in for the NT family's port-I/O library: it gives
// the base address of the LPT ports the settings list, grants a process
// access to a port's registers, and executes the process's port
// instructions on granted ports. The port the cable is plugged into drives
// the simulated cable (PortIoSettings.h); other ports connect to nothing.
// The settings are read when the program asks for a base address or for
// access, so a test can change them between two opens.
#include "platform/portio/MappedCable.h"
#include "platform/portio/NtPortOrdinals.h"
#include "platform/portio/PortIoSettings.h"

namespace {

struct Grant {
    WORD first;
    WORD last;
};

const int kMaxGrants = 16;

CRITICAL_SECTION g_lock;
DWORD g_status = NTPORT_OK;
BOOL g_direct = FALSE;
Grant g_grants[kMaxGrants];
int g_nGrants = 0;

// The cable port, while one of its registers is granted.
WORD g_cableBase = 0;
CMappedCable g_mapped;
CableWires g_unplugged; // the wires of a port whose cable leads nowhere
CCableEnd g_end;
// The data registers of ports without the cable, by LPT number.
BYTE g_data[3];

class CLock {
public:
    CLock() { EnterCriticalSection(&g_lock); }
    ~CLock() { LeaveCriticalSection(&g_lock); }
};

// The LPT number whose registers (base to base + 2) hold first-last, or 0.
int PortOfRange(const CPortIoSettings &s, WORD first, WORD last)
{
    for (int n = 1; n <= 3; ++n) {
        WORD base = CPortIoSettings::StandardBase(n);
        if (s.HasPort(n) && first >= base && last <= base + 2 && first <= last)
            return n;
    }
    return 0;
}

int PortOfAddress(WORD port)
{
    for (int n = 1; n <= 3; ++n) {
        WORD base = CPortIoSettings::StandardBase(n);
        if (port >= base && port <= base + 2)
            return n;
    }
    return 0;
}

BOOL IsGranted(WORD port)
{
    if (!g_direct)
        return FALSE;
    for (int i = 0; i < g_nGrants; ++i) {
        if (port >= g_grants[i].first && port <= g_grants[i].last)
            return TRUE;
    }
    return FALSE;
}

// What the processor does with a port instruction the process may not use.
[[noreturn]] void Fault()
{
    RaiseException(static_cast<DWORD>(EXCEPTION_PRIV_INSTRUCTION), EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitProcess(static_cast<UINT>(EXCEPTION_PRIV_INSTRUCTION));
}

BOOL PlugCable(const CPortIoSettings &s, WORD base)
{
    CableWires *wires = &g_unplugged;
    if (!s.strCable.empty()) {
        if (!g_mapped.Open(s.strCable.c_str()))
            return FALSE;
        wires = g_mapped.GetWires();
    }
    g_end.Attach(wires, static_cast<int>(s.dwEnd));
    g_end.SetFaults(s.faults);
    g_cableBase = base;
    return TRUE;
}

void UnplugCableWhenUnused()
{
    if (!g_cableBase)
        return;
    for (int i = 0; i < g_nGrants; ++i) {
        if (g_grants[i].last >= g_cableBase && g_grants[i].first <= g_cableBase + 2)
            return;
    }
    g_end.Attach(nullptr, 0);
    g_mapped.Close();
    g_cableBase = 0;
}

// One port instruction; FALSE when the process may not use the port.
BOOL AccessPort(WORD wPort, BOOL bWrite, BYTE *pValue)
{
    CLock lock;
    if (!IsGranted(wPort))
        return FALSE;
    int lpt = PortOfAddress(wPort);
    WORD base = CPortIoSettings::StandardBase(lpt);
    BOOL onCable = g_cableBase && base == g_cableBase;
    if (bWrite) {
        if (wPort != base)
            return TRUE;
        if (onCable)
            g_end.WriteData(*pValue);
        else
            g_data[lpt - 1] = *pValue;
    } else if (wPort == base) {
        *pValue = onCable ? g_end.ReadData() : g_data[lpt - 1];
    } else if (wPort == base + 1) {
        // A port with nothing plugged in has all its status lines low.
        *pValue = onCable ? g_end.ReadStatus() : static_cast<BYTE>(CCableEnd::StatusInverted);
    } else {
        *pValue = 0;
    }
    return TRUE;
}

} // namespace

extern "C" {

WORD WINAPI PortLptBase(int nLpt)
{
    CLock lock;
    CPortIoSettings s = CPortIoSettings::Read();
    if (!s.HasPort(nLpt)) {
        g_status = NTPORT_NO_SUCH_PORT;
        return 0;
    }
    g_status = NTPORT_OK;
    return CPortIoSettings::StandardBase(nLpt);
}

DWORD WINAPI PortLastStatus(int)
{
    CLock lock;
    return g_status;
}

BOOL WINAPI PortSetDirectAccess(int nOn)
{
    CLock lock;
    g_direct = nOn != 0;
    g_status = NTPORT_OK;
    return TRUE;
}

BOOL WINAPI PortEnableRange(WORD wFirst, WORD wLast)
{
    CLock lock;
    CPortIoSettings s = CPortIoSettings::Read();
    int lpt = PortOfRange(s, wFirst, wLast);
    if (!g_direct)
        g_status = NTPORT_NOT_DIRECT;
    else if (s.bDeny)
        g_status = NTPORT_ACCESS_DENIED;
    else if (!lpt || g_nGrants == kMaxGrants)
        g_status = NTPORT_NO_SUCH_PORT;
    else if (static_cast<DWORD>(lpt) == s.dwCablePort && !g_cableBase &&
             !PlugCable(s, CPortIoSettings::StandardBase(lpt)))
        g_status = NTPORT_CABLE_FAILED;
    else
        g_status = NTPORT_OK;
    if (g_status != NTPORT_OK)
        return FALSE;
    g_grants[g_nGrants++] = {wFirst, wLast};
    return TRUE;
}

BOOL WINAPI PortDisableRange(WORD wFirst, WORD wLast)
{
    CLock lock;
    for (int i = 0; i < g_nGrants; ++i) {
        if (g_grants[i].first == wFirst && g_grants[i].last == wLast) {
            g_grants[i] = g_grants[--g_nGrants];
            break;
        }
    }
    UnplugCableWhenUnused();
    g_status = NTPORT_OK;
    return TRUE;
}

BYTE WINAPI PortReadByte(WORD wPort)
{
    BYTE value = 0;
    if (!AccessPort(wPort, FALSE, &value))
        Fault();
    return value;
}

void WINAPI PortWriteByte(WORD wPort, BYTE bValue)
{
    if (!AccessPort(wPort, TRUE, &bValue))
        Fault();
}

DWORD WINAPI PortTimeoutHint()
{
    return CPortIoSettings::Read().dwTimeout;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        InitializeCriticalSection(&g_lock);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        g_mapped.Close();
        DeleteCriticalSection(&g_lock);
    }
    return TRUE;
}

} // extern "C"
