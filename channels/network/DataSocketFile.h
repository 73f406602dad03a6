// CDataSocketFile: the network channel under the archive layer, a socket
// file over a connected CDataSocket in the archive-compatible mode. Its
// count of bytes is the socket's own; aborting it closes it as Close does
// (the socket stays its owner's). A blocking call that the user's Stop ended
// raises the user exception, which the archive layer shows nothing for: the
// user was asked already.
#pragma once

#include "platform/framework/sockets/AfxSocketFile.h"

class CDataSocket;

class CDataSocketFile : public CSocketFile {
    DECLARE_DYNAMIC(CDataSocketFile)
public:
    explicit CDataSocketFile(CDataSocket *pSocket);

    void Abort() override;
    CDataSocket *GetDataSocket() const;
    // The bytes the socket moved, both ways: what the archive layer counts.
    ULONGLONG GetPosition64() const override;

protected:
    [[noreturn]] void ThrowSocketError(int nError) override;
};
