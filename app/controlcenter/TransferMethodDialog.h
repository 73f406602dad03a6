// CTransferMethodDialog: the base of the two dialogs that ask how to reach
// the other computer (Add Computer, Fill Van): three radio buttons (network,
// parallel port, file) of which only the chosen medium's controls are
// enabled, and a choice of the parallel ports that the program found (the
// port's name as text when there is one, a list when there are more).
//
// After OK the caller reads m_nMethod and then the network name (network),
// GetPortIndex (parallel port) or m_strFileName (file).
#pragma once

#include "app/controlcenter/TransferPrompts.h"
#include "platform/framework/window/FrameworkWnd.h"

class CParallelPortList;

class CTransferMethodDialog : public CDialog {
public:
    enum { methodNetwork = 0, methodParallelPort = 1, methodFile = 2 };

    // pPorts null: the application's port list.
    explicit CTransferMethodDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr, CParallelPortList *pPorts = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The chosen medium's controls on, the others off. The base enables OK
    // for the network; the file controls enable OK exactly when a file is
    // named; the port controls enable OK.
    virtual void EnableNetworkControls(BOOL bEnable);
    virtual void EnableFileControls(BOOL bEnable);
    virtual void EnablePortControls(BOOL bEnable);

    // 0 when there is exactly one port, else the port chosen in the list.
    int GetPortIndex() const;
    int GetPortCount() const { return m_nPortCount; }

    int m_nMethod;
    CString m_strNetworkName;
    CString m_strFileName;
    int m_nPortIndex;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void OnNetwork();
    void OnParallelPort();
    void OnFile();
    void OnChangeFileName();
    // OK follows whether the control holds text.
    void EnableOkForText(CWnd &control);
    // The document template's prompt from the file named so far; a chosen
    // path goes into the file edit.
    void PromptForFile(TransferDocKind kind, BOOL bOpen);

    CEdit m_fileEdit;
    CButton m_fileBrowse;
    CButton m_parallelRadio;
    CStatic m_singlePort;
    CComboBox m_portCombo;
    CButton m_ok;
    int m_nPortCount;
    CParallelPortList *m_pPorts;

    DECLARE_MESSAGE_MAP()
};
