// CWizardRunningMark: the migration wizard counts as running while one of
// these lives. The wizard makes one for the length of its run; the
// Control Center's prompt host reads it, so that the tasks' success
// messages and the restart question stay off the wizard's pages (which say
// so themselves). The Control Center cannot see the wizard, which sits
// above it: the mark is how the wizard tells it.
#pragma once

#include <windows.h>

class CWizardRunningMark {
public:
    CWizardRunningMark();
    ~CWizardRunningMark();
    CWizardRunningMark(const CWizardRunningMark &) = delete;
    CWizardRunningMark &operator=(const CWizardRunningMark &) = delete;

    // TRUE while a mark lives (marks nest).
    static BOOL IsWizardRunning();

private:
    static int s_nRunning;
};
