// CParallelPort: construction, and claiming and freeing the port.
#include "channels/parallel/ParallelPort.h"

#include "channels/parallel/ParallelPortList.h"

// Ties a port's open state to the list that owns it. Open tells the list, then claims the port
// through the NT library or, on other systems, by a driver call that returns a nonzero claim; a
// failed claim takes the notice back. Close releases the access, clears the state and tells the
// list last. The status register follows the data register, so base 0x378 gives 0x379.
CParallelPort::CParallelPort(LPCSTR lpszName, WORD wBase, CParallelPortList *pOwner)
    : m_strName(lpszName), m_dwTimeout(DefaultTimeout), m_nLineState(stateClosed), m_data(wBase, 0, 0),
      m_status(static_cast<WORD>(wBase + 1), 0x80, 0), m_bOpen(FALSE), m_pOwner(pOwner), m_dwClaim(0),
      m_pProgress(nullptr), m_bStopped(FALSE)
{
    ResetStatistics();
}

CParallelPort::~CParallelPort()
{
    // Does nothing for a port that is not open. An open port still needs its list here, so the
    // list must outlive it.
    Close();
}

void CParallelPort::ResetStatistics()
{
    m_stats.dwRepeats = 0;
    m_stats.qwWaitTicks = 0;
}

BOOL CParallelPort::Open()
{
    if (m_bOpen || !m_pOwner)
        return FALSE;
    // Told before the claim, because the list stops the spooler for its first open port.
    m_pOwner->OnPortOpened(this);
    BOOL claimed;
    if (m_pOwner->IsNT()) {
        CNtPortDLL &library = m_pOwner->GetPortLibrary();
        library.SetDirectAccess(1);
        library.EnableRange(m_data.GetAddress(), m_status.GetAddress());
        // Without access the first port instruction would fault: make sure
        // the library granted it.
        claimed = library.IsLoaded() && library.LastStatus(0) == 0;
    } else {
        // Zeroed so that a driver call that fills in nothing fails the test below.
        m_dwClaim = 0;
        DWORD returned = 0;
        // The length includes the terminating zero: "LPT1" is passed as 5 bytes.
        claimed = DeviceIoControl(m_pOwner->GetDriver(), CParallelPortList::DriverClaim,
                                  const_cast<LPSTR>(static_cast<LPCSTR>(m_strName)), m_strName.GetLength() + 1,
                                  &m_dwClaim, sizeof m_dwClaim, &returned, nullptr) &&
                  m_dwClaim != 0;
    }
    if (!claimed) {
        // Close would return at once, as m_bOpen is still FALSE, so the list is told directly.
        m_pOwner->OnPortClosed(this);
        return FALSE;
    }
    m_bOpen = TRUE;
    m_nLineState = stateIdle;
    return TRUE;
}

void CParallelPort::Close()
{
    if (!m_bOpen)
        return;
    // The owner needs no null test, since Open refuses a port without one.
    if (m_pOwner->IsNT()) {
        m_pOwner->GetPortLibrary().DisableRange(m_data.GetAddress(), m_status.GetAddress());
    } else {
        DWORD returned = 0;
        DeviceIoControl(m_pOwner->GetDriver(), CParallelPortList::DriverRelease, &m_dwClaim, sizeof m_dwClaim,
                        nullptr, 0, &returned, nullptr);
    }
    m_bOpen = FALSE;
    m_nLineState = stateClosed;
    m_pOwner->OnPortClosed(this);
}
