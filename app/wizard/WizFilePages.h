// The pages that name a file: the new computer's snapshot and the moving
// van on the old computer; this computer's snapshot, the "Go to Old
// Computer" page and the van on the new one. Next is enabled while the
// file name is not empty; Browse shows the document template's prompt.
#pragma once

#include "app/wizard/TolvaWizPage.h"
#include "app/wizard/WizardHost.h"

class CWizFileNamePage : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizFileNamePage)
public:
    // bOpen: the open prompt (else the save prompt); bFromText: the prompt
    // starts from the edit's text (else from an empty name).
    CWizFileNamePage(UINT nIDTemplate, UINT nIDHeaderBitmap, UINT nButtonMask, WizDocKind kind, BOOL bOpen,
                     BOOL bFromText);

    CString m_strFileName;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    // The mask the file name asks for.
    UINT FileNameMask() const;
    afx_msg void OnChangeFileName();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

    CEdit m_fileEdit;
    WizDocKind m_kind;
    BOOL m_bOpen;
    BOOL m_bFromText;
};

class CWizOFSnapshot : public CWizFileNamePage {
    DECLARE_DYNAMIC(CWizOFSnapshot)
public:
    CWizOFSnapshot();
};

class CWizOFVan : public CWizFileNamePage {
    DECLARE_DYNAMIC(CWizOFVan)
public:
    CWizOFVan();
};

// This computer's snapshot file, or "Skip this step" for a snapshot taken
// before, which goes straight to "Go to Old Computer".
class CWizNFSnapshot : public CWizFileNamePage {
    DECLARE_DYNAMIC(CWizNFSnapshot)
public:
    CWizNFSnapshot();

    BOOL OnInitDialog() override;
    LRESULT OnWizardNext() override;

    // 0 take a snapshot into the file, 1 skip.
    int m_nSkip;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    // The file name's controls by the skip choice, and the mask.
    void ApplySkipChoice();
    afx_msg void OnTakeSnapshot();
    afx_msg void OnSkip();
    DECLARE_MESSAGE_MAP()

    CButton m_browse;
};

class CWizNFGoToOld : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizNFGoToOld)
public:
    CWizNFGoToOld();
    // With the snapshot skipped, back to the snapshot page.
    LRESULT OnWizardBack() override;
};

class CWizNFVan : public CWizFileNamePage {
    DECLARE_DYNAMIC(CWizNFVan)
public:
    CWizNFVan();
};
