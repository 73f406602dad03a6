// CMachinePropDialog: dialog 249 "Computer Properties": a computer's
// identity (network name, identity GUID in registry form, user name) and
// its friendly name, which the user may change.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CMachine;

class CMachinePropDialog : public CDialog {
public:
    explicit CMachinePropDialog(const CMachine *pMachine, CWnd *pParentWnd = nullptr);

    CString m_strFriendlyName;
    CString m_strNetworkName;
    CString m_strIdentity;
    CString m_strUserName;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};

// Runs the dialog on the computer with rName as its friendly name; TRUE on
// OK with the name the user left in rName.
BOOL RunMachinePropDialog(const CMachine *pMachine, CString &rName);
