// CTaskHost: what the tasks need of the project that owns them and the
// computers. The project sits above the engine (it runs the Control
// Center's dialogs); it installs itself here at start-up. Without a host a
// journal list file makes no task, and a task keeps the computers it read.
#pragma once

#include "platform/framework/Framework.h"

class CMachine;
class CTask;

class CTaskHost {
public:
    virtual ~CTaskHost() {}
    // A new empty task for a journal list file's tag, or null when the tag
    // names no task or the project already has one of its kind; the text of
    // a refusal goes into rError when that is still empty.
    virtual CTask *CreateTaskForTag(DWORD dwTag, CString &rError) = 0;
    // The project's computer, other than pExcluded, with the same snapshot
    // as pMachine; null when none.
    virtual CMachine *FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded) = 0;
    // Takes the computer over and shows it.
    virtual void AddMachine(CMachine *pMachine) = 0;
    // Removes the task from the project and deletes it.
    virtual void RemoveTask(CTask *pTask) = 0;
    // This computer (the project's first computer): a fill starts only
    // there, and a van unloads only onto it.
    virtual CMachine *GetThisMachine() = 0;
};

CTaskHost *GetTaskHost();
// Returns the previous host.
CTaskHost *SetTaskHost(CTaskHost *pHost);
// The host's this computer; null without a host.
CMachine *GetThisMachine();
