/*
 * Counts the living marks, so nested ones keep the answer TRUE until the last is destroyed.
 */
#include "app/controlcenter/WizardRunningMark.h"

int CWizardRunningMark::s_nRunning = 0;

CWizardRunningMark::CWizardRunningMark()
{
    ++s_nRunning;
}

CWizardRunningMark::~CWizardRunningMark()
{
    --s_nRunning;
}

BOOL CWizardRunningMark::IsWizardRunning()
{
    return s_nRunning > 0;
}
