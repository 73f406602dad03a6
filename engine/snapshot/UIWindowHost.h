// Where the project items reach the windows: list windows, their documents
// and the property dialogs live in the window half of the program, which
// installs a host at start-up. Without one, nothing opens.
#pragma once

#include <windows.h>

#include "platform/framework/AfxString.h"

class CChangeList;
class CDocument;
class CMachine;
class CNVTree;
class CTask;
class CTaskItemRoot;
class CTreeBranch;
class CTreeRoot;
class CTreeType;
class CUIRoot;

class CUIWindowHost {
public:
    virtual ~CUIWindowHost() {}
    // Brings the frame of the document's first view to the front.
    virtual void ActivateDocument(CDocument *pDoc) = 0;
    virtual void CloseDocument(CDocument *pDoc) = 0;
    // A snapshot window on node (with its branch, or none for the full
    // tree) for the item, titled as given.
    virtual void OpenSnapshotWindow(CNVTree *pNode, CTreeBranch *pBranch, CTreeRoot *pRoot, CUIRoot *pItem,
                                    LPCSTR lpszTitle) = 0;
    // The modal property dialogs of a tree root, its categories and a branch.
    virtual void ShowTreeRootProperties(CTreeRoot *pRoot) = 0;
    virtual void ShowCategoryProperties(CTreeRoot *pRoot) = 0;
    virtual void ShowBranchProperties(CTreeBranch *pBranch) = 0;
    // The computer properties dialog on rName; TRUE on OK.
    virtual BOOL EditComputerProperties(CMachine *pMachine, CString &rName) { return FALSE; }
    // The windows show the item's new name (the project tells its pane).
    virtual void UpdateItem(CUIRoot *pItem) {}

    // The tasks' items. A journal window over one built journal, or over
    // the journals of a task-item root (selector 0), for the item, titled
    // as given.
    virtual void OpenJournalWindow(CChangeList *pJournal, CTreeType *pType, CUIRoot *pItem, LPCSTR lpszTitle) {}
    virtual void OpenTaskJournalWindow(CTaskItemRoot *pRoot, int nSelector, CUIRoot *pItem, LPCSTR lpszTitle) {}
    // The modal property dialogs of a journal, a task, and a task-item
    // root's sizes and categories.
    virtual void ShowJournalProperties(CChangeList *pJournal) {}
    virtual void ShowTaskProperties(CTask *pTask) {}
    virtual void ShowJournalSizes(CTaskItemRoot *pRoot) {}
    virtual void ShowJournalCategories(CTaskItemRoot *pRoot) {}
    // The journal list file's save prompt; FALSE when the user cancelled.
    virtual BOOL PromptSaveJournal(CString &rPath) { return FALSE; }
};

CUIWindowHost *GetUIWindowHost();
// Returns the previous host.
CUIWindowHost *SetUIWindowHost(CUIWindowHost *pHost);
