/*
 * Default answers that leave each event unhandled, so a derived class overrides only what it
 * serves.
 */
#include "channels/network/NetCallback.h"

BOOL CNetCallback::OnAccept(CListenSocket *)
{
    return FALSE;
}

BOOL CNetCallback::OnReceive(CDataSocket *)
{
    return FALSE;
}

BOOL CNetCallback::OnClose(CDataSocket *)
{
    return FALSE;
}
