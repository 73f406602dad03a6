// CTolvaWizPageProgress: the base of every progress page of Tovanel's
// wizard; its processed line counts the bytes of the archive the step
// moves.
#pragma once

#include "app/wizard/WizPageProgress.h"

class CWizard;

class CTolvaWizPageProgress : public CWizPageProgress {
    DECLARE_DYNAMIC(CTolvaWizPageProgress)
public:
    CTolvaWizPageProgress(UINT nIDTemplate, UINT nIDHeaderBitmap);

    // The archive's bytes so far, when one is attached.
    void UpdateProcessedText() override;

    CWizard *GetWizard();
};
