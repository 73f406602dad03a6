// CParallelPortList: the application's parallel ports. It finds LPT1-LPT3
// once, keeps a CParallelPort for each port that exists, counts the open
// ports, and on the NT family stops the print spooler while a port is open
// (when the "Settings" / "Stop Spooler" setting allows it) and starts it
// again after the last one closed. On the NT family it asks the port-I/O
// library ntport.dll for the ports; on the 9x family the port-access driver
// PortAcc.vxd in the program's folder, which cannot be opened under Wine:
// then message 2058 is shown and the program has no ports.
#pragma once

#include "channels/parallel/AdvApiDLL.h"
#include "channels/parallel/NtPortDLL.h"
#include "channels/parallel/ParallelPort.h"
#include "common/OwningPtrVector.h"

#include <functional>

class CParallelPortList {
public:
    // The port-access driver's control codes.
    enum : DWORD { DriverBaseAddress = 1, DriverClaim = 2, DriverRelease = 3 };

    CParallelPortList();
    ~CParallelPortList();
    CParallelPortList(const CParallelPortList &) = delete;
    CParallelPortList &operator=(const CParallelPortList &) = delete;

    // The search, once; later calls return the count at once.
    int EnumeratePorts();
    int GetPortCount() const { return static_cast<int>(m_ports.size()); }
    CParallelPort *GetPort(int nIndex) const;
    // The port when it could be opened; callers show 2066 on null.
    CParallelPort *OpenPort(int nIndex);

    void AddRef();
    void Release();
    void OnPortOpened(CParallelPort *pPort);
    void OnPortClosed(CParallelPort *pPort);
    void StopSpooler();
    void RestartSpooler();

    // For the ports: the family, the library (NT family), the driver (9x).
    BOOL IsNT() const { return m_bNT; }
    CNtPortDLL &GetPortLibrary() { return m_portLibrary; }
    HANDLE GetDriver() const { return m_hDriver; }

    // The application's one list (the application sets it at start-up), for
    // those who have no other way to it (CSelectPortDialog).
    static CParallelPortList *GetApplicationList();
    static void SetApplicationList(CParallelPortList *pList);

    BOOL IsSpoolerStopped() const { return m_bSpoolerStopped; }
    BOOL GetStopSpooler() const { return m_bStopSpooler; }
    int GetUserCount() const { return m_nUsers; }

protected:
    BOOL OpenDriver();
    // Opens the service manager and the spooler, runs the action on the
    // spooler when it could be opened, closes both; FALSE when the manager
    // could not be opened.
    BOOL WithSpooler(const std::function<void(SC_HANDLE)> &action);
    WORD FindBase(int nLpt, LPCSTR lpszName);

    OwningPtrVector<CParallelPort> m_ports;
    BOOL m_bEnumerated;
    BOOL m_bStopSpooler;
    CAdvApiDLL m_advApi;
    BOOL m_bSpoolerStopped;
    int m_nUsers;
    HANDLE m_hDriver;
    CNtPortDLL m_portLibrary;
    BOOL m_bNT;
};
