// The addresses a computer name or dotted address stands for, so that a
// connection can be taken only from the computer it was asked of.
#pragma once

#include <windows.h>

#include <vector>

class CNetAddresses {
public:
    // Every IPv4 address of the host (a dotted address is itself); FALSE
    // when the name does not resolve.
    BOOL Resolve(LPCSTR lpszHost);
    // The address (network order) is one of them.
    BOOL Contains(DWORD dwAddress) const;
    BOOL IsEmpty() const { return m_addresses.empty(); }

private:
    std::vector<DWORD> m_addresses;
};
