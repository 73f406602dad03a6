// CBrowseNetworkDialog: dialog 161 "Network List". It lists the computers
// on the network that run Tovanel and are ready to serve: it listens on
// "Command Port", sends a who-is-there message to every computer and adds
// each computer that connects back with an answer to this query (its
// sequence, then its name as an archive string). After OK the chosen name
// and the address it answered from are read.
//
// An answer is outside input: its name is at most 255 bytes, it is read
// within the sockets' time-out, and anything else drops it.
#pragma once

#include "channels/network/NetCallback.h"
#include "platform/framework/window/FrameworkWnd.h"

#include <vector>

class CDataSocket;
class CListenSocket;

class CBrowseNetworkDialog : public CDialog, public CNetCallback {
public:
    // The longest name an answer may carry (a computer name has 15 bytes).
    enum { MaxAnswerName = 255 };

    CBrowseNetworkDialog(CWnd *pParentWnd = nullptr);
    ~CBrowseNetworkDialog() override;

    BOOL OnInitDialog() override;
    BOOL OnAccept(CListenSocket *pSocket) override;
    BOOL OnReceive(CDataSocket *pSocket) override;
    void OnOK() override;
    void OnCancel() override;

    CString m_strName;
    CString m_strAddress;

    DWORD GetSequence() const { return m_dwSequence; }
    size_t GetPendingCount() const { return m_pending.size(); }

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    void OnSelchangeList();
    void OnDblclkList();
    void DeletePendingSockets();
    // Ends every answer being read, so that the dialog can go at once.
    void CancelPendingReads();

    CButton m_ok;
    CListBox m_list;
    CListenSocket *m_pListen;
    DWORD m_dwSequence;
    CStringArray m_addresses;
    std::vector<CDataSocket *> m_pending;

    DECLARE_MESSAGE_MAP()
};
