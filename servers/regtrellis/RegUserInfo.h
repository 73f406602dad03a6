// What the registry server needs to know about the user and the system to
// name its special trees: the current user's security identifier and the
// installer's version.
#pragma once

#include <windows.h>

#include "common/DualString.h"
#include "common/PDLL.h"

// The security functions that may be missing on the running Windows.
class CSidApiDLL : public PDLL {
public:
    CSidApiDLL();

    PDLL_PROC(BOOL, WINAPI, OpenProcessToken, (HANDLE process, DWORD access, HANDLE *token),
              (process, access, token))
    PDLL_PROC(BOOL, WINAPI, GetTokenInformation,
              (HANDLE token, TOKEN_INFORMATION_CLASS cls, void *info, DWORD size, DWORD *needed),
              (token, cls, info, size, needed))
    PDLL_PROC(BOOL, WINAPI, ConvertSidToStringSidA, (PSID sid, char **text), (sid, text))

protected:
    void ResetProcs() override;
};

// The identifier of the user this process runs as, from its token (never
// from a look-up of the user's name, which may find another account). Empty
// when the system keeps none (the 9x family) or any step fails.
CDualString GetCurrentUserSid();
// The installer's version as major << 16 | minor, or 0 when the installer
// library is missing. The library is loaded from the system folder only.
DWORD IsInstallerVersion2();
