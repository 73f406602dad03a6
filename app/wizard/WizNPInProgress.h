// CWizNPInProgress: the new computer's page over the cable. Its step serves
// the old computer on the chosen port until the move is over: the caller's
// identify request at any time, then 'T' (this computer's snapshot), then
// 'U' (the moving van, unloaded). A command out of that order, or one this
// page does not serve, is refused and ends the step with "Move failed".
//
// The serving loop works on a line (CWizCableLine): the port's calls that
// it makes, so that a test can play the other end.
#pragma once

#include "app/wizard/TolvaWizPageProgress.h"
#include "app/wizard/WizardRes.h"

class CParallelPort;
class CPortCommand;

// The serving end's calls on the cable.
class CWizCableLine {
public:
    virtual ~CWizCableLine() = default;
    virtual BOOL WaitForCaller() = 0;
    virtual BOOL ReceiveCommand(CPortCommand &command) = 0;
    virtual BOOL SendReply(BOOL bAccept) = 0;
    // After an accepted 'I'.
    virtual BOOL AnswerIdentify() = 0;
    // The port the transfers use.
    virtual CParallelPort *GetPort() = 0;
};

// The line of an open port.
class CWizPortLine : public CWizCableLine {
public:
    explicit CWizPortLine(CParallelPort *pPort) : m_pPort(pPort) {}
    BOOL WaitForCaller() override;
    BOOL ReceiveCommand(CPortCommand &command) override;
    BOOL SendReply(BOOL bAccept) override;
    BOOL AnswerIdentify() override;
    CParallelPort *GetPort() override { return m_pPort; }

private:
    CParallelPort *m_pPort;
};

class CWizNPInProgress : public CTolvaWizPageProgress {
    DECLARE_DYNAMIC(CWizNPInProgress)
public:
    // The states of one run.
    enum State { stateWaitingSnapshot = 2, stateWaitingVan = 3, stateComplete = 4 };

    CWizNPInProgress() : CTolvaWizPageProgress(IDD_WIZ_NP_PROGRESS, IDB_WIZ_NEW_CABLE) {}

    BOOL RunStep() override;
    // Serves the old computer on the open port; nonzero once the van is
    // unloaded, 0 when the run failed or was stopped.
    BOOL ServeCable(CParallelPort *pPort);
    BOOL ServeLine(CWizCableLine &line);

    BOOL HasFailed() const { return m_bFailed; }
    // The state the last run reached.
    int GetState() const { return m_nState; }

protected:
    enum Served { servedNext, servedFailed, servedComplete };
    Served ServeCommand(CWizCableLine &line, const CPortCommand &command);

    BOOL m_bFailed = FALSE;
    int m_nState = stateWaitingSnapshot;
};
