// CMachineHost: what a computer's own commands need of the project that
// owns it. The project sits above the engine (it runs the Control Center's
// dialogs); it installs itself here at start-up. Without a host a computer
// is never removed and takes no snapshot.
#pragma once

#include <windows.h>

class CMachine;
class CUIRoot;

class CMachineHost {
public:
    virtual ~CMachineHost() {}
    // Whether the fill, unload or undo task has the computer as its old or
    // new computer.
    virtual BOOL IsMachineInUse(const CMachine *pMachine) = 0;
    // Takes the computer out of the project and the pane and deletes it;
    // FALSE (and nothing done) for this computer and a computer in use.
    virtual BOOL RemoveMachine(CMachine *pMachine) = 0;
    // This computer's snapshot into a file the user names.
    virtual void TakeSnapshot() = 0;
    // The pane shows the item's new name.
    virtual void UpdateItem(CUIRoot *pItem) = 0;
};

CMachineHost *GetMachineHost();
// Returns the previous host.
CMachineHost *SetMachineHost(CMachineHost *pHost);
