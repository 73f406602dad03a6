/*
 * Turns a host into a list of IPv4 addresses in network order and tests an address against it.
 * Each Resolve starts from an empty list, so after a failure Contains refuses every address.
 */
#include "channels/network/NetAddress.h"

#include <string.h>

BOOL CNetAddresses::Resolve(LPCSTR lpszHost)
{
    m_addresses.clear();
    if (!lpszHost || !*lpszHost)
        return FALSE;
    unsigned long dotted = inet_addr(lpszHost);
    if (dotted != INADDR_NONE) {
        m_addresses.push_back(dotted);
        return TRUE;
    }
    hostent *h = gethostbyname(lpszHost);
    if (!h || h->h_addrtype != AF_INET || h->h_length != 4 || !h->h_addr_list)
        return FALSE;
    for (char **p = h->h_addr_list; *p; ++p) {
        DWORD a = 0;
        memcpy(&a, *p, sizeof a);
        m_addresses.push_back(a);
    }
    return !m_addresses.empty();
}

BOOL CNetAddresses::Contains(DWORD dwAddress) const
{
    for (DWORD a : m_addresses)
        if (a == dwAddress)
            return TRUE;
    return FALSE;
}
