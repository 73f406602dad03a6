// CSelectPortDialog: dialog 195 "Select Parallel Port", in which the user
// picks the port on which to wait for the other computer. The list box
// shows the ports of the application's port list in order; OK stays
// disabled until a port is selected.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CParallelPortList;

class CSelectPortDialog : public CDialog {
public:
    // pList null: the application's list.
    explicit CSelectPortDialog(CWnd *pParentWnd = nullptr, CParallelPortList *pList = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The index of the port chosen when the user pressed OK, else -1.
    int GetSelectedPort() const { return m_nSelected; }

protected:
    void OnSelchangePortList();

    CParallelPortList *m_pList;
    int m_nSelected;

    DECLARE_MESSAGE_MAP()
};
