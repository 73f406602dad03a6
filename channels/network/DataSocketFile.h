// CDataSocketFile: the network channel under the archive layer, a socket
// file over a connected CDataSocket in the archive-compatible mode. Its
// count of bytes is the socket's own; aborting it closes it as Close does
// (the socket stays its owner's). A blocking call that the user's Stop ended
// raises the user exception, which the archive layer shows nothing for: the
// user was asked already.
//
// A transfer's file gathers what is written into sends of up to 1 MiB: the
// archive layer writes 4 KiB at a time, and each send has a cost of its own
// that, paid for every 4 KiB, made a van over the network a third slower
// than the same van to a file. Flush and Close send what waits, Abort drops
// it.
#pragma once

#include "platform/framework/sockets/AfxSocketFile.h"

#include <vector>

class CDataSocket;

class CDataSocketFile : public CSocketFile {
    DECLARE_DYNAMIC(CDataSocketFile)
public:
    enum { GatherSize = 1048576 };

    explicit CDataSocketFile(CDataSocket *pSocket, BOOL bGather = FALSE);
    // A transfer's file over the socket (gathering), or null without one:
    // what the archive layer, the fill and the unload take.
    static CDataSocketFile *ForTransfer(CDataSocket *pSocket);

    void Write(const void *lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CDataSocket *GetDataSocket() const;
    // The bytes the socket moved, both ways, and those waiting to go: what
    // the archive layer counts.
    ULONGLONG GetPosition64() const override;

protected:
    [[noreturn]] void ThrowSocketError(int nError) override;
    void SendGathered();

    BOOL m_bGather;
    std::vector<char> m_gathered;
};
