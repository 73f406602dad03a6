// CPortCall: the calling end of the cable, as the Control Center's commands
// use it (Add Computer, Fill Van): open the chosen port ("The parallel port
// is in use by another program" when it cannot be), connect and send the
// command under a progress scope "Waiting for Parallel Port Connection",
// run the transfer, close the port. A connection that fails or a command
// the other end refuses shows "Cannot connect to remote computer", unless
// the user stopped. What is transferred goes through CPortTransfer.
#pragma once

#include <windows.h>

class CParallelPort;
class CParallelPortList;

// The project's side of a call: the transfer once the other end accepted.
class CPortTransfer {
public:
    virtual ~CPortTransfer() = default;
    // CProject::AddMachineFromPort, CProject::FillVanToPort.
    virtual BOOL TransferOverPort(CParallelPort *pPort) = 0;
};

class CPortCall {
public:
    enum Result { resultNoPort, resultNotConnected, resultStopped, resultTransferred, resultTransferFailed };

    CPortCall(CParallelPortList &list, int nPortIndex);

    // Sends the command (no data) and, when it was accepted, runs the
    // transfer: TRUE when the transfer succeeded.
    BOOL Run(BYTE bCommand, CPortTransfer &transfer);
    int GetResult() const { return m_nResult; }

private:
    CParallelPortList &m_list;
    int m_nPortIndex;
    int m_nResult;
};
