#include "app/wizard/TolvaWizPageProgress.h"

#include "app/wizard/Wizard.h"
#include "engine/archive/ArcArchive.h"

IMPLEMENT_DYNAMIC(CTolvaWizPageProgress, CWizPageProgress)

CTolvaWizPageProgress::CTolvaWizPageProgress(UINT nIDTemplate, UINT nIDHeaderBitmap) : CWizPageProgress(nIDTemplate)
{
    m_nHeaderBitmap = nIDHeaderBitmap;
}

CWizard *CTolvaWizPageProgress::GetWizard()
{
    return dynamic_cast<CWizard *>(GetWizSheet());
}

void CTolvaWizPageProgress::UpdateProcessedText()
{
    CArcArchive *pArchive = GetArchive();
    if (!pArchive || !HasWindow())
        return;
    CString text;
    FormatSize(text, pArchive->GetByteCount());
    m_processed.SetWindowText(text);
}
