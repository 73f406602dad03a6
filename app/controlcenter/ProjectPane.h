// CProjectPane: what the project tells the project pane's tree about its
// items. The tree (the Control Center's main frame) implements it and
// registers itself with the project when it is created; without one the
// project keeps its items and tells nobody.
#pragma once

#include <windows.h>

class CMachine;
class CTask;
class CUIRoot;

class CProjectPane {
public:
    virtual ~CProjectPane() {}
    // Every row again: the computers in the project's order, then the
    // fill, unload and undo tasks that exist.
    virtual void Rebuild() = 0;
    // A new row for the computer, right after the computer that precedes
    // it in the project's list.
    virtual void InsertMachine(CMachine *pMachine) = 0;
    // A new row for the task, after the computers and the tasks of the
    // kinds before it (fill, unload, undo).
    virtual void InsertTask(CTask *pTask) = 0;
    // The item's row shows its name again, and so do the rows of the
    // tasks whose name holds it.
    virtual void UpdateNodeText(CUIRoot *pItem) = 0;
    // The item's row goes, with every row beneath it.
    virtual void RemoveNode(CUIRoot *pItem) = 0;
    virtual void Refresh() = 0;
};
