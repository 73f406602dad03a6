/*
 * Holds the current port backend and supplies the default one, which forwards to ntport.dll. The
 * library is loaded at the first In or Out that reaches the default backend, not at start-up.
 * g_pBackend is never null, because SetPortBackend turns null into g_library.
 */
#include "platform/portio/PortBackend.h"

#include "platform/portio/NtPortOrdinals.h"

namespace {

// The library's instructions, looked up once. The library stays loaded for
// the rest of the process: the program reached the ports through it.
class CLibraryPortBackend : public CPortBackend {
public:
    BYTE In(WORD wPort) override
    {
        Resolve();
        return m_pfnIn ? m_pfnIn(wPort) : 0xFF;
    }
    void Out(WORD wPort, BYTE bValue) override
    {
        Resolve();
        if (m_pfnOut)
            m_pfnOut(wPort, bValue);
    }

private:
    void Resolve()
    {
        if (m_bResolved)
            return;
        // Set before the load, so a missing library is looked for once; from then on In gives 0xFF
        // and Out does nothing.
        m_bResolved = TRUE;
        HMODULE module = LoadLibraryA("ntport.dll");
        if (!module)
            return;
        m_pfnIn = reinterpret_cast<NTPORT_READ_BYTE_PROC>(
            reinterpret_cast<void *>(GetProcAddress(module, MAKEINTRESOURCEA(NTPORT_READ_BYTE))));
        m_pfnOut = reinterpret_cast<NTPORT_WRITE_BYTE_PROC>(
            reinterpret_cast<void *>(GetProcAddress(module, MAKEINTRESOURCEA(NTPORT_WRITE_BYTE))));
    }

    BOOL m_bResolved = FALSE;
    NTPORT_READ_BYTE_PROC m_pfnIn = nullptr;
    NTPORT_WRITE_BYTE_PROC m_pfnOut = nullptr;
};

CLibraryPortBackend g_library;
CPortBackend *g_pBackend = &g_library;

} // namespace

CPortBackend *GetPortBackend()
{
    return g_pBackend;
}

CPortBackend *SetPortBackend(CPortBackend *pBackend)
{
    CPortBackend *prev = g_pBackend;
    // The backend is not owned here: the caller must keep it alive until another one is set.
    g_pBackend = pBackend ? pBackend : &g_library;
    return prev;
}
