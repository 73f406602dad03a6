/*
 * Gives the port-list tests an application with its own registry key and a print spooler made of
 * six replacement service calls. While a FakeSpooler lives, the system-call table leads to the
 * functions here, which reach it through one global pointer, note each call and change its state.
 * Only one such object can therefore be in use at a time. Tests set the state or refuse the
 * manager beforehand and read the calls and open handles afterwards.
 */
#include "tests/channels/parallel/PortTestSupport.h"

#include "platform/framework/AfxWinApp.h"

#include <shlwapi.h>

namespace cabletest {

AppScope::AppScope() : maker(tov::UniqueName("TovPortMaker"))
{
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE);
    app.InitApplication();
    app.SetRegistryKey(maker.c_str());
}

AppScope::~AppScope()
{
    // SHDeleteKeyA removes the key with everything below it, including the Settings that
    // SetStopSpooler wrote.
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, ("software\\" + maker).c_str());
}

void AppScope::SetStopSpooler(DWORD value)
{
    std::string key = "software\\" + maker + "\\" + app.m_pszProfileName + "\\Settings";
    SHSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "Stop Spooler", REG_DWORD, &value, sizeof value);
}

namespace {

FakeSpooler *g_spooler;
// Handles are the addresses of these two.
char g_manager, g_service;

SC_HANDLE WINAPI OpenManager(LPCSTR machine, LPCSTR database, DWORD access)
{
    // Unexpected arguments are recorded under a different name, so a test that compares the list
    // of calls fails without a check here.
    g_spooler->calls.push_back(machine || database || access != SC_MANAGER_ALL_ACCESS ? "open manager (odd)"
                                                                                       : "open manager");
    // A refused open is recorded but counts no handle, as there will be nothing to close.
    if (!g_spooler->managerOpens)
        return nullptr;
    ++g_spooler->openHandles;
    return reinterpret_cast<SC_HANDLE>(&g_manager);
}

BOOL WINAPI CloseHandle_(SC_HANDLE h)
{
    g_spooler->calls.push_back(h == reinterpret_cast<SC_HANDLE>(&g_manager) ? "close manager" : "close service");
    --g_spooler->openHandles;
    return TRUE;
}

SC_HANDLE WINAPI OpenService_(SC_HANDLE, LPCSTR name, DWORD access)
{
    g_spooler->calls.push_back(std::string("open ") + name + (access == SERVICE_ALL_ACCESS ? "" : " (odd)"));
    ++g_spooler->openHandles;
    return reinterpret_cast<SC_HANDLE>(&g_service);
}

BOOL WINAPI Control(SC_HANDLE, DWORD control, LPSERVICE_STATUS status)
{
    g_spooler->calls.push_back(control == SERVICE_CONTROL_STOP ? "stop" : "control (odd)");
    // The service is stopped at once, but the caller is told that the stop is pending, so only a
    // query shows the final state.
    g_spooler->state = SERVICE_STOPPED;
    status->dwCurrentState = SERVICE_STOP_PENDING;
    return TRUE;
}

BOOL WINAPI Query(SC_HANDLE, LPSERVICE_STATUS status)
{
    g_spooler->calls.push_back("query");
    status->dwCurrentState = g_spooler->state;
    return TRUE;
}

BOOL WINAPI Start(SC_HANDLE, DWORD args, LPCSTR *)
{
    g_spooler->calls.push_back(args ? "start (odd)" : "start");
    g_spooler->state = SERVICE_RUNNING;
    return TRUE;
}

} // namespace

// Each member replaces one entry of the table for as long as it exists, so creating and destroying
// this struct switches the whole fake on and off.
struct FakeSpooler::Overrides {
    template <class F>
    using Call = tov::SystemCallOverride<F>;
    Call<decltype(CSystemCalls::OpenSCManagerA)> openManager{&CSystemCalls::OpenSCManagerA, OpenManager};
    Call<decltype(CSystemCalls::CloseServiceHandle)> close{&CSystemCalls::CloseServiceHandle, CloseHandle_};
    Call<decltype(CSystemCalls::OpenServiceA)> openService{&CSystemCalls::OpenServiceA, OpenService_};
    Call<decltype(CSystemCalls::ControlService)> control{&CSystemCalls::ControlService, Control};
    Call<decltype(CSystemCalls::QueryServiceStatus)> query{&CSystemCalls::QueryServiceStatus, Query};
    Call<decltype(CSystemCalls::StartServiceA)> start{&CSystemCalls::StartServiceA, Start};
};

FakeSpooler::FakeSpooler() : m_overrides(new Overrides)
{
    g_spooler = this;
}

FakeSpooler::~FakeSpooler()
{
    // The real calls come back first; a service call after the pointer is cleared would otherwise
    // run into null.
    m_overrides.reset();
    g_spooler = nullptr;
}

int FakeSpooler::Count(const std::string &call) const
{
    int n = 0;
    // Only whole names match, so "start (odd)" does not count as "start".
    for (const std::string &c : calls)
        n += c == call;
    return n;
}

} // namespace cabletest
