// CSocketArchive: the 4096-byte archive over a connected data socket in
// which the handshakes of the network read and write their few bytes (a
// sequence and an availability byte, a port, a computer name). It never
// flushes on its own when destroyed: a store calls Flush.
#pragma once

#include "channels/network/DataSocketFile.h"
#include "platform/framework/AfxArchive.h"

namespace network_detail {
struct SocketFileHolder {
    explicit SocketFileHolder(CDataSocket *pSocket) : m_file(pSocket) {}
    CDataSocketFile m_file;
};
} // namespace network_detail

class CSocketArchive : private network_detail::SocketFileHolder, public CArchive {
public:
    enum { BufferSize = 4096 };
    CSocketArchive(CDataSocket *pSocket, UINT nMode)
        : SocketFileHolder(pSocket), CArchive(&m_file, nMode | bNoFlushOnDelete, BufferSize)
    {
    }
};
