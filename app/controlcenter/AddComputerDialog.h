// CAddComputerDialog: dialog 160 "Add Computer": the other computer's
// snapshot over the network (its name typed, or picked from the network
// list), over the parallel cable, or from a snapshot file.
#pragma once

#include "app/controlcenter/TransferMethodDialog.h"

class CAddComputerDialog : public CTransferMethodDialog {
public:
    explicit CAddComputerDialog(CWnd *pParentWnd = nullptr, CParallelPortList *pPorts = nullptr);

    void EnableNetworkControls(BOOL bEnable) override;
    // Where to connect: the address the network list gave for the name
    // picked there, or the name as typed.
    CString GetTargetName() const;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void OnChangeNetworkName();
    void OnBrowseNetwork();
    void OnBrowseFile();

    CEdit m_nameEdit;
    CButton m_nameBrowse;
    CString m_strBrowsedAddress;

    DECLARE_MESSAGE_MAP()
};
