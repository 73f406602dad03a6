// CTolvaWizPageProgress: the base of every progress page of Tovanel's
// wizard; its processed line counts the bytes of the archive the step
// moves. It holds the steps that the old computer's prepare pages share:
// the other computer's snapshot over the network or the cable, and the
// moving journals built for it.
#pragma once

#include "app/wizard/WizPageProgress.h"

#include <functional>

class CMachine;
class CParallelPort;
class CWizard;
class IWizTransfers;

class CTolvaWizPageProgress : public CWizPageProgress {
    DECLARE_DYNAMIC(CTolvaWizPageProgress)
public:
    CTolvaWizPageProgress(UINT nIDTemplate, UINT nIDHeaderBitmap);

    // The archive's bytes so far, when one is attached.
    void UpdateProcessedText() override;

    CWizard *GetWizard();

    // The fill task from this computer to the other one, under the base
    // rule set with the chosen modifications' add-ons; FALSE after "Cannot
    // find required rule set" or when the project refused.
    BOOL BuildMovingJournals(CMachine *pOther);
    // On an open command connection: the new computer's snapshot ('T'),
    // then the moving journals.
    BOOL PrepareOverNetwork();
    // On an open port: the same over the cable.
    BOOL PrepareOverCable(CParallelPort *pPort);

protected:
    IWizTransfers &Transfers();
    // The fill task for the other computer and its journals.
    BOOL BuildJournalsFor(CMachine *pOther);
    // The step on the port chosen on the port page, open for its duration;
    // FALSE after "The parallel port is in use by another program".
    BOOL RunOnChosenPort(const std::function<BOOL(CParallelPort *)> &step);
    // The step on a command connection to the computer named on the new
    // computer's page, made for its duration; FALSE after "Cannot connect
    // to computer".
    BOOL RunConnected(const std::function<BOOL()> &step);
    // A message of the wizard's, unless the user stopped the step.
    void ReportUnlessStopped(UINT nIDText);
};
