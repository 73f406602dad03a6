// The project's transfers over the parallel cable: its calling end (Add
// Computer and Fill Van), its serving end (Wait for Parallel Port) and the
// snapshot, fill and unload at an open port.
#include "app/controlcenter/Project.h"

#include "app/controlcenter/ProjectRes.h"
#include "app/controlcenter/progress/ActionDialog.h"

#include "channels/parallel/ParallelPortFile.h"
#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/ParallelRes.h"
#include "channels/parallel/PortCall.h"
#include "channels/parallel/SelectPortDialog.h"

#include "engine/snapshot/Machine.h"
#include "engine/tasks/FillVanTask.h"
#include "engine/tasks/UnloadVanTask.h"

#include "platform/framework/AfxMsgBox.h"
#include "platform/framework/window/FrameworkWnd.h"

namespace {

// The project's side of one call over the cable: the transfer once the
// other end accepted the command.
class CProjectPortTransfer : public CPortTransfer {
public:
    // Any CProject method that takes a port and returns BOOL fits here, so one adapter class
    // serves every kind of transfer.
    CProjectPortTransfer(CProject &project, BOOL (CProject::*pfnTransfer)(CParallelPort *))
        : m_project(project), m_pfnTransfer(pfnTransfer)
    {
    }
    BOOL TransferOverPort(CParallelPort *pPort) override { return (m_project.*m_pfnTransfer)(pPort); }

private:
    // Only a reference: the adapter must not outlive the project. CallOverPort keeps it on its
    // stack for one call.
    CProject &m_project;
    BOOL (CProject::*m_pfnTransfer)(CParallelPort *);
};

} // namespace

// The new computer reaches the project through AdoptMachine only after its snapshot has loaded
// completely; when loading fails it is deleted and the result is null.
CMachine *CProject::AddMachineFromPort(CParallelPort *pPort)
{
    CMachine *machine = new CMachine;
    CMachineArcHelper helper(machine);
    if (!helper.LoadFromPort(pPort)) {
        delete machine;
        return nullptr;
    }
    return AdoptMachine(machine);
}

BOOL CProject::FillVanToPort(CParallelPort *pPort)
{
    CFillVanTask *task = GetFillVanTask();
    // The checks run left to right, so no port file is created when the fill task or the port is
    // missing; the result is then FALSE.
    return task && pPort && task->FillToCable(new CParallelPortFile(pPort));
}

BOOL CProject::UnloadVanFromPort(CParallelPort *pPort)
{
    if (!pPort)
        return FALSE;
    // The port file is created inside the lambda, so it comes into being only if RunUnload gets as
    // far as calling it with a task.
    return RunUnload([pPort](CUnloadVanTask &task) { return task.UnloadFromCable(new CParallelPortFile(pPort)); });
}

BOOL CProject::StoreThisComputer(CParallelPort *pPort)
{
    CMachine *thisPc = GetThisMachine();
    if (!thisPc)
        return FALSE;
    CMachineArcHelper helper(thisPc);
    return helper.StoreToPort(pPort);
}

BOOL CProject::CallOverPort(int nPortIndex, BYTE bCommand, BOOL (CProject::*pfnTransfer)(CParallelPort *))
{
    CParallelPortList *ports = CParallelPortList::GetApplicationList();
    if (!ports)
        return FALSE;
    // A local is enough, because Run uses the transfer only while this method waits for its
    // result.
    CProjectPortTransfer transfer(*this, pfnTransfer);
    return CPortCall(*ports, nPortIndex).Run(bCommand, transfer);
}

void CProject::OnTasksWaitForParallelPort()
{
    CParallelPortList *ports = CParallelPortList::GetApplicationList();
    const int count = ports ? ports->GetPortCount() : 0;
    if (!count)
        return;
    // With one port, index 0 is taken without asking. With two or more the user picks, and OK with
    // nothing selected (a negative index) ends the command just as Cancel does.
    int index = 0;
    if (count > 1) {
        CSelectPortDialog select(nullptr, ports);
        if (select.DoModal() != IDOK || select.GetSelectedPort() < 0)
            return;
        index = select.GetSelectedPort();
    }
    CParallelPort *port = ports->OpenPort(index);
    if (!port) {
        AfxMessageBox(IDS_PORT_IN_USE);
        return;
    }
    CString caption, waiting;
    caption.LoadString(IDS_PORT_CONNECTION);
    waiting.LoadString(IDS_PORT_WAITING);
    // Declared before the dialog that gets its address: locals are destroyed in reverse order, so
    // the flag outlives the dialog.
    int keepGoing = 1;
    CActionDialog dialog(caption, waiting, &keepGoing);
    // The dialog lives on this stack frame, so the previous progress must be put back before
    // returning; otherwise the current progress would point to a destroyed object.
    CProgressBase *previous = SetCurrentProgress(&dialog);
    // Serving closes the port when it ends.
    CPortServer(port, *this).Serve(&dialog);
    SetCurrentProgress(previous);
}

// Tests the same condition under which the command would return at once: no port list, or a list
// without ports.
void CProject::OnUpdateTasksWaitForParallelPort(CCmdUI *pCmdUI)
{
    CParallelPortList *ports = CParallelPortList::GetApplicationList();
    pCmdUI->Enable(ports && ports->GetPortCount() > 0);
}
