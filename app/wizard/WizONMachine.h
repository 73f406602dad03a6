// CWizONMachine: the name of the new computer, typed or picked from the
// network list. A picked computer is reached at the address it answered
// from, until the user types into the name again.
#pragma once

#include "app/wizard/TolvaWizPage.h"

class CWizONMachine : public CTolvaWizPage {
    DECLARE_DYNAMIC(CWizONMachine)
public:
    CWizONMachine();

    // The browsed address, or else the computer name.
    CString GetConnectTarget() const;

    CString m_strComputerName;
    CString m_strBrowsedAddress;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    afx_msg void OnChangeName();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

    CEdit m_nameEdit;
};
