// CNetCmdDataCallback: the target's side of the command connection. It
// reads command bytes as they arrive and hands each to OnCommand, opens a
// data connection back to the peer when a command asks for one, and ends it
// with the end-of-transfer handshake. A command byte that arrives while a
// command is being served is read after that command returns, never inside
// it. The serving dialog of the Control Center and the new computer's
// network page of the wizard derive from it.
#pragma once

#include "channels/network/NetCallback.h"
#include "platform/framework/AfxString.h"

class CNetCmdDataCallback : public CNetCallback {
public:
    CNetCmdDataCallback();
    // Deletes the data socket.
    ~CNetCmdDataCallback() override;

    // For the command socket only: reads command bytes (0 when a read
    // failed or the peer closed) and serves each; FALSE for other sockets.
    BOOL OnReceive(CDataSocket *pSocket) override;
    // One command; the base serves nothing.
    virtual BOOL OnCommand(BYTE bCommand);

    // Reads the port (u32) from the command connection and connects back to
    // the peer at it from "Data Port"; answers 1 and gives TRUE, or answers 0.
    BOOL OpenDataConnection();
    // Reads the port and answers 0 without connecting: the command is
    // refused and the connection stays in step for the next one.
    void RefuseDataConnection();
    // After a transfer that succeeded: reads A's 'C' and answers 1. Deletes
    // the data socket. FALSE only when the transfer succeeded and the byte
    // was not 'C'.
    BOOL CloseDataConnection(BOOL bSucceeded);
    // One byte 1 / 0 on the command socket; the send's result.
    int SendAck();
    int SendNak();

    CDataSocket *GetDataSocket() const { return m_pDataSocket; }
    CDataSocket *GetCommandSocket() const { return m_pCommandSocket; }

protected:
    int SendByte(BYTE b);
    // The data port (u32) from the command connection; FALSE when it did not come.
    BOOL ReadDataPort(DWORD &rPort);

    CDataSocket *m_pDataSocket;    // owned
    CDataSocket *m_pCommandSocket; // the network's
    CString m_strPeer;             // the address or computer name to connect back to
    BOOL m_bInHandler;
    int m_nDeferred;
};
