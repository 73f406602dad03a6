// CNtPortDLL: the NT family's port-I/O library "ntport.dll", whose exports
// the program reaches by ordinal (platform/portio/NtPortOrdinals.h).
#pragma once

#include "common/PDLL.h"
#include "platform/portio/NtPortOrdinals.h"

class CNtPortDLL : public PDLL {
public:
    CNtPortDLL();

    // The base address of LPT1-3.
    PDLL_ORDINAL_PROC(WORD, WINAPI, LptBase, NTPORT_LPT_BASE, (int nLpt), (nLpt))
    // 0 when the library's last call succeeded; called with 0.
    PDLL_ORDINAL_PROC(DWORD, WINAPI, LastStatus, NTPORT_LAST_STATUS, (int nReserved), (nReserved))
    PDLL_ORDINAL_PROC(BOOL, WINAPI, SetDirectAccess, NTPORT_SET_DIRECT_ACCESS, (int nOn), (nOn))
    PDLL_ORDINAL_PROC(BOOL, WINAPI, EnableRange, NTPORT_ENABLE_RANGE, (WORD wFirst, WORD wLast), (wFirst, wLast))
    PDLL_ORDINAL_PROC(BOOL, WINAPI, DisableRange, NTPORT_DISABLE_RANGE, (WORD wFirst, WORD wLast), (wFirst, wLast))
    // Our stand-in's test setting of a short time-out; 0 from a real library.
    PDLL_ORDINAL_PROC(DWORD, WINAPI, TimeoutHint, NTPORT_TIMEOUT_HINT, (), ())

protected:
    void ResetProcs() override;
};
