// CFillVanDialog: dialog 184 "Fill Van": the moving van goes to the new
// computer over the network (its name is the task's and cannot change), over
// the parallel cable, or into a file.
#pragma once

#include "app/controlcenter/TransferMethodDialog.h"

class CFillVanDialog : public CTransferMethodDialog {
public:
    // The name is shown as it is (it may come from the other computer).
    explicit CFillVanDialog(LPCSTR lpszNewComputerName, CWnd *pParentWnd = nullptr,
                            CParallelPortList *pPorts = nullptr);

protected:
    void OnBrowseFile();

    DECLARE_MESSAGE_MAP()
};
