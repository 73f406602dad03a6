// CPortServer: the serving end of the cable. On one open port, under a
// progress sink whose item text it sets, it waits for a caller, receives
// its command and serves it, again and again, until the sink stops, no
// caller comes (the wait failed), no command arrives ("Timeout waiting for
// command"), or a command it does not know ("Invalid command: %1!x!"). The
// commands:
//   'I'  identify: accepted, and this program's identify record answered;
//   'T'  this computer's snapshot goes to the caller;
//   'U'  the caller's moving van is received and unloaded; refused while
//        an unload task exists.
// A known command whose data length is not the one it carries is refused.
// What the commands do with the project goes through CPortServerHost.
#pragma once

#include <windows.h>

class CParallelPort;
class CPortCommand;
class CProgressBase;

// The project's side of the cable server.
class CPortServerHost {
public:
    virtual ~CPortServerHost() = default;
    // 'T': this computer's snapshot onto the port (CMachine::StoreToPort).
    virtual BOOL StoreThisComputer(CParallelPort *pPort) = 0;
    // 'U' may be served: FALSE while an unload task exists.
    virtual BOOL CanUnloadVan() = 0;
    // 'U': receives and unloads the van (CProject::UnloadVanFromPort).
    virtual BOOL UnloadVanFromPort(CParallelPort *pPort) = 0;
    // After an unload that succeeded (CProject::ReportUnloadResult).
    virtual void ReportUnloadResult() = 0;
};

class CPortServer {
public:
    enum End { endStopped, endNoCaller, endNoCommand, endInvalidCommand };

    CPortServer(CParallelPort *pPort, CPortServerHost &host);

    // Serves until one of the ends above, then closes the port. pSink null:
    // the port's own sink (the current one).
    int Serve(CProgressBase *pSink = nullptr);
    // One received command; FALSE ends the loop (an unknown command).
    BOOL ServeCommand(const CPortCommand &command);

private:
    CParallelPort *m_pPort;
    CPortServerHost &m_host;
};
