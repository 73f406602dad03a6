/*
 * Finds the ports once and ties the print spooler to the number of users. EnumeratePorts must run
 * before GetPort or OpenPort can give a port. Opening and closing reports move the user count,
 * whose first step up stops the spooler and whose last step down restarts it. m_bSpoolerStopped
 * remembers that the stop was made here, so a spooler that was not running is not started.
 */
#include "channels/parallel/ParallelPortList.h"

#include "applib/BxApp.h"
#include "channels/parallel/ParallelRes.h"

namespace {
CParallelPortList *g_pApplicationList = nullptr;
}

CParallelPortList *CParallelPortList::GetApplicationList()
{
    return g_pApplicationList;
}

void CParallelPortList::SetApplicationList(CParallelPortList *pList)
{
    g_pApplicationList = pList;
}

CParallelPortList::CParallelPortList()
    : m_bEnumerated(FALSE), m_bStopSpooler(TRUE), m_bSpoolerStopped(FALSE), m_nUsers(0),
      m_hDriver(INVALID_HANDLE_VALUE), m_bNT(TRUE)
{
}

// The ports go first, since they were given a pointer to this list and its driver handle. The
// spooler is restarted whatever the user count, and before Free, because the restart calls through
// m_advApi.
CParallelPortList::~CParallelPortList()
{
    if (g_pApplicationList == this)
        g_pApplicationList = nullptr;
    m_ports.Clear();
    if (m_hDriver != INVALID_HANDLE_VALUE)
        CloseHandle(m_hDriver);
    RestartSpooler();
    m_advApi.Free();
}

CParallelPort *CParallelPortList::GetPort(int nIndex) const
{
    // An index out of range gives null, which OpenPort passes on as a failure.
    return nIndex >= 0 && nIndex < GetPortCount() ? m_ports[static_cast<size_t>(nIndex)] : nullptr;
}

int CParallelPortList::EnumeratePorts()
{
    if (m_bEnumerated)
        return GetPortCount();
    CBxApp *app = GetApp();
    m_bNT = app ? app->IsNT() : TRUE;
    if (m_bNT) {
        if (app)
            m_bStopSpooler = app->GetProfileInt("Settings", "Stop Spooler", m_bStopSpooler) != 0;
    } else {
        m_bStopSpooler = FALSE;
        if (!OpenDriver()) {
            // A failed driver also counts as enumerated, so the message is not shown again by
            // later calls.
            m_bEnumerated = TRUE;
            return 0;
        }
    }
    // Our stand-in library can shorten the time-out for tests.
    DWORD timeout = m_bNT ? m_portLibrary.TimeoutHint() : 0;
    // Missing ports leave no gap, so an index is not an LPT number: with LPT1 and LPT3 present,
    // LPT3 has index 1.
    for (int n = 1; n <= 3; ++n) {
        CString name;
        name.Format("LPT%d", n);
        WORD base = FindBase(n, name);
        if (!base)
            continue;
        CParallelPort *port = new CParallelPort(name, base, this);
        if (timeout)
            port->SetTimeout(timeout);
        m_ports.Add(port);
    }
    m_bEnumerated = TRUE;
    return GetPortCount();
}

BOOL CParallelPortList::OpenDriver()
{
    CBxApp *app = GetApp();
    CString folder = app ? app->GetModuleFolder() : CString();
    char shortFolder[MAX_PATH] = "";
    if (!GetShortPathNameA(folder, shortFolder, sizeof shortFolder) || !shortFolder[0])
        lstrcpynA(shortFolder, folder, sizeof shortFolder);
    CString path;
    // Nothing is put between folder and file name, so the folder must end in a backslash.
    path.FormatMessage("\\\\.\\%1PortAcc.vxd", shortFolder);
    m_hDriver = CreateFileA(path, 0, 0, nullptr, 0, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (m_hDriver != INVALID_HANDLE_VALUE)
        return TRUE;
    // Read at once, before the calls that build the message can change the last error.
    DWORD error = GetLastError();
    CString text;
    text.FormatMessage(IDS_PORT_DRIVER_FAILED, static_cast<LPCSTR>(path), static_cast<int>(error));
    AfxMessageBox(text);
    return FALSE;
}

WORD CParallelPortList::FindBase(int nLpt, LPCSTR lpszName)
{
    if (m_bNT) {
        WORD base = m_portLibrary.LptBase(nLpt);
        // The status belongs to the LptBase call just made, so no other library call may come
        // between. A base of 0 means no port, and EnumeratePorts skips it.
        return m_portLibrary.IsLoaded() && m_portLibrary.LastStatus(0) == 0 ? base : 0;
    }
    WORD base = 0;
    DWORD returned = 0;
    // The length includes the terminating zero: LPT1 is passed as 5 bytes.
    if (!DeviceIoControl(m_hDriver, DriverBaseAddress, const_cast<LPSTR>(lpszName),
                         static_cast<DWORD>(lstrlenA(lpszName) + 1), &base, sizeof base, &returned, nullptr))
        return 0;
    return base;
}

CParallelPort *CParallelPortList::OpenPort(int nIndex)
{
    CParallelPort *port = GetPort(nIndex);
    return port && port->Open() ? port : nullptr;
}

void CParallelPortList::AddRef()
{
    if (m_nUsers++ == 0)
        StopSpooler();
}

void CParallelPortList::Release()
{
    // A surplus Release is ignored, so the count cannot go below zero and upset the next AddRef.
    if (m_nUsers > 0 && --m_nUsers == 0)
        RestartSpooler();
}

void CParallelPortList::OnPortOpened(CParallelPort *)
{
    AddRef();
}

void CParallelPortList::OnPortClosed(CParallelPort *)
{
    Release();
}

BOOL CParallelPortList::WithSpooler(const std::function<void(SC_HANDLE)> &action)
{
    SC_HANDLE manager = m_advApi.OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager)
        return FALSE;
    SC_HANDLE service = m_advApi.OpenServiceA(manager, "Spooler", SERVICE_ALL_ACCESS);
    if (service) {
        action(service);
        m_advApi.CloseServiceHandle(service);
    }
    m_advApi.CloseServiceHandle(manager);
    return TRUE;
}

void CParallelPortList::StopSpooler()
{
    if (!m_bStopSpooler)
        return;
    // Any failure leaves the spooler running.
    WithSpooler([this](SC_HANDLE service) {
        SERVICE_STATUS status = {};
        // A spooler in any other state is left alone and the flag stays clear. The flag is set
        // once the stop request is accepted; the code does not wait for the service to finish
        // stopping.
        if (m_advApi.QueryServiceStatus(service, &status) &&
            (status.dwCurrentState == SERVICE_RUNNING || status.dwCurrentState == SERVICE_START_PENDING) &&
            m_advApi.ControlService(service, SERVICE_CONTROL_STOP, &status))
            m_bSpoolerStopped = TRUE;
    });
}

void CParallelPortList::RestartSpooler()
{
    // Without the manager the stop stays remembered for the next try.
    if (m_bSpoolerStopped &&
        WithSpooler([this](SC_HANDLE service) { m_advApi.StartServiceA(service, 0, nullptr); }))
        m_bSpoolerStopped = FALSE;
}
