// The project's transfers over the network: its calling end (Add Computer
// and Fill Van connect to the other computer, open a data connection for
// 'T' or 'U' and run the transfer over it) and what the serving end asks
// of it (this computer's name and snapshot, the unload of a van).
#include "app/controlcenter/Project.h"

#include "channels/network/DataSocket.h"
#include "channels/network/DataSocketFile.h"
#include "channels/network/NetworkRes.h"

#include "engine/snapshot/Machine.h"
#include "engine/tasks/FillVanTask.h"
#include "engine/tasks/UnloadVanTask.h"

#include "platform/framework/AfxMsgBox.h"

CMachine *CProject::AddMachineFromSocket(CDataSocket *pSocket)
{
    CMachine *machine = new CMachine;
    if (!machine->LoadFromSocket(pSocket)) {
        delete machine;
        return nullptr;
    }
    return AdoptMachine(machine);
}

BOOL CProject::FillVanToSocket(CDataSocket *pSocket)
{
    CFillVanTask *task = GetFillVanTask();
    return task && pSocket && task->FillToNetwork(CDataSocketFile::ForTransfer(pSocket));
}

BOOL CProject::UnloadVanFromSocket(CDataSocket *pSocket)
{
    if (!pSocket)
        return FALSE;
    return RunUnload(
        [pSocket](CUnloadVanTask &task) { return task.UnloadFromNetwork(CDataSocketFile::ForTransfer(pSocket)); });
}

BOOL CProject::StoreThisComputer(CDataSocket *pSocket)
{
    CMachine *thisPc = GetThisMachine();
    return thisPc && thisPc->StoreToSocket(pSocket);
}

CString CProject::GetThisComputerName()
{
    CMachine *thisPc = GetThisMachine();
    return thisPc ? thisPc->m_strComputerName : CString();
}

BOOL CProject::IsMenuOpen()
{
    // The system knows whether this thread tracks a menu, whichever window
    // opened it.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

BOOL CProject::CallOverNetwork(LPCSTR lpszDisplayName, LPCSTR lpszTarget, BYTE bCommand,
                               BOOL (CProject::*pfnTransfer)(CDataSocket *))
{
    CNetwork *network = GetNetwork();
    if (!network)
        return FALSE;
    if (!network->ConnectToComputer(lpszDisplayName, lpszTarget)) {
        CString text;
        text.FormatMessage(IDS_NET_CANNOT_CONNECT, lpszDisplayName);
        AfxMessageBox(text);
        return FALSE;
    }
    BOOL result = FALSE;
    if (CDataSocket *data = network->OpenDataConnection(bCommand)) {
        result = (this->*pfnTransfer)(data);
        // The other computer confirms the end only when its side succeeded:
        // a van it did not unload is no fill that succeeded.
        result = network->CloseDataConnection(data, result) && result;
    } else {
        AfxMessageBox(IDS_NET_NO_DATA_CONNECTION);
    }
    network->Disconnect();
    return result;
}
