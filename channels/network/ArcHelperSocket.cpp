// The archive layer's transfers over the network at a connected data
// socket: the socket's file under the network forms, and the computer
// snapshot over it.
#include "engine/archive/ArcHelper.h"

#include "channels/network/DataSocketFile.h"
#include "engine/snapshot/Machine.h"

namespace {
CFile *SocketFile(CDataSocket *pSocket)
{
    return CDataSocketFile::ForTransfer(pSocket);
}
} // namespace

CArcArchive *CArcHelper::OpenStoreSocket(CDataSocket *pSocket)
{
    return OpenStoreNetwork(SocketFile(pSocket));
}

CArcArchive *CArcHelper::OpenLoadSocket(CDataSocket *pSocket)
{
    return OpenLoadNetwork(SocketFile(pSocket));
}

BOOL CArcHelper::StoreToSocket(CDataSocket *pSocket)
{
    return StoreToNetwork(SocketFile(pSocket));
}

BOOL CArcHelper::LoadFromSocket(CDataSocket *pSocket)
{
    return LoadFromNetwork(SocketFile(pSocket));
}

BOOL CMachine::StoreToSocket(CDataSocket *pSocket)
{
    return StoreToNetwork(SocketFile(pSocket));
}

BOOL CMachine::LoadFromSocket(CDataSocket *pSocket)
{
    return LoadFromNetwork(SocketFile(pSocket));
}
