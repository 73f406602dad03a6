// CProjectPrompts: the dialogs that the project's commands run to ask the
// user: Add Computer and Fill Van (how to reach the other computer), Prepare
// for Move (the two computers and the rule set), the rule-set editor, and
// the document templates' file prompts. The base runs the program's own
// dialogs; tests install prompts of their own (SetProjectPrompts). A
// prompt whose dialog the program does not have yet (the journal lists'
// file prompt) asks nothing and chooses nothing, so its command does
// nothing.
#pragma once

#include "engine/rules/MigModMenuList.h"
#include "engine/rules/RuleSetRef.h"
#include "platform/framework/Framework.h"

#include <vector>

class CMachine;

// How to reach the other computer, as the Add Computer and Fill Van
// dialogs give it.
struct CTransferChoice {
    enum { methodNetwork = 0, methodParallelPort = 1, methodFile = 2 };
    int nMethod = methodFile;
    // methodFile: the snapshot or van file.
    CString strFileName;
    // methodParallelPort: the index in the application's port list.
    int nPortIndex = 0;
    // methodNetwork: the name shown to the user, and where to connect (the
    // address the network list gave, or the name as typed).
    CString strNetworkName;
    CString strTargetName;
};

// What Prepare for Move gives: two different computers with a snapshot,
// and either the project's rule set or migration modifications.
struct CPrepareChoice {
    CMachine *pOld = nullptr;
    CMachine *pNew = nullptr;
    BOOL bModifications = FALSE;
    // With modifications: the menus with the user's choices.
    MigModMenuList migMods;
};

class CProjectPrompts {
public:
    enum FileKind { fileSnapshot, fileVan, fileJournal };

    virtual ~CProjectPrompts() {}
    // Dialog 160 "Add Computer"; TRUE on OK.
    virtual BOOL AddComputer(CTransferChoice &choice);
    // Dialog 184 "Fill Van" for the new computer of that network name.
    virtual BOOL FillVan(LPCSTR lpszNewComputerName, CTransferChoice &choice);
    // Dialog 250 "Prepare for Move" over the project's computers.
    virtual BOOL PrepareForMove(const std::vector<CMachine *> &machines, CPrepareChoice &choice);
    // The rule-set editor, editable, over the reference: on OK the
    // reference holds the edited names and rule set.
    virtual BOOL EditRuleSet(CRuleSetRef &ref);
    // The document template's open or save prompt, starting from path;
    // TRUE with the chosen path (the transfer prompts' document file
    // prompt for snapshots and vans).
    virtual BOOL PromptFileName(FileKind kind, BOOL bOpen, CString &path);
};

// The prompts installed, or the program's own; never null.
CProjectPrompts *GetProjectPrompts();
// Returns the previous prompts (null for the program's own).
CProjectPrompts *SetProjectPrompts(CProjectPrompts *pPrompts);
