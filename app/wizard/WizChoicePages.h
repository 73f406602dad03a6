// The welcome page and the choice pages: undo or migrate, old or new
// computer, the transfer method, the parallel port. A choice page starts
// with no radio button chosen (only Back); the first click enables Next,
// and Next appends the pages of the choice after it.
#pragma once

#include "app/wizard/TolvaWizPage.h"

class CWizWelcome : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizWelcome)
public:
    CWizWelcome();
};

// A group of radio buttons bound to the choice (-1 none yet).
class CWizChoicePage : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizChoicePage)
public:
    CWizChoicePage(UINT nIDTemplate, UINT nIDHeaderBitmap, UINT nFirstRadio);

    // Reads the choice and lets the wizard append its pages.
    LRESULT OnWizardNext() override;

    int m_nChoice;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    // The wizard's append operation for this page.
    virtual void AppendChoicePages() = 0;

    UINT m_nFirstRadio;
};

class CWizUndoOrMigrate : public CWizChoicePage {
    DECLARE_DYNAMIC(CWizUndoOrMigrate)
public:
    CWizUndoOrMigrate();

protected:
    void AppendChoicePages() override;
    DECLARE_MESSAGE_MAP()
};

class CWizOldOrNew : public CWizChoicePage {
    DECLARE_DYNAMIC(CWizOldOrNew)
public:
    CWizOldOrNew();

protected:
    void AppendChoicePages() override;
    DECLARE_MESSAGE_MAP()
};

class CWizNetQuery : public CWizChoicePage {
    DECLARE_DYNAMIC(CWizNetQuery)
public:
    CWizNetQuery();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void AppendChoicePages() override;
    // The old computer's picture or the new one's.
    void SetComputerHeaderBitmap();
    DECLARE_MESSAGE_MAP()

    CButton m_parallel;
};

// The parallel port, when there is more than one.
class CWizPPortQuery : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizPPortQuery)
public:
    CWizPPortQuery();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The index in the port list (-1 none yet).
    int m_nPort;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void SetComputerHeaderBitmap();
    afx_msg void OnSelchangePorts();
    DECLARE_MESSAGE_MAP()

    CComboBox m_ports;
};
