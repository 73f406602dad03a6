// CWizProjectTransfers: the wizard's transfers as the program's project
// runs them. The project is the one the program made (it registers itself
// as the tasks' host when it is made); without one every transfer fails.
#pragma once

#include "app/wizard/WizardHost.h"

class CProject;

class CWizProjectTransfers : public IWizTransfers {
public:
    // The program's project, or null.
    static CProject *GetProject();

    void CloseAll() override;
    CMachine *AddMachineFromFile(LPCSTR lpszPath) override;
    CMachine *AddMachineFromSocket(CDataSocket *pSocket) override;
    CMachine *AddMachineFromPort(CParallelPort *pPort) override;
    BOOL CreateFillTask(CMachine *pNew, const CRuleSetRef &ref) override;
    BOOL CreateJournals() override;
    BOOL FillVanToFile(LPCSTR lpszPath) override;
    BOOL FillVanToSocket(CDataSocket *pSocket) override;
    BOOL FillVanToPort(CParallelPort *pPort) override;
    void ReportFillResult() override;
    BOOL StoreThisComputerToFile(LPCSTR lpszPath) override;
    BOOL StoreThisComputerToSocket(CDataSocket *pSocket) override;
    BOOL StoreThisComputerToPort(CParallelPort *pPort) override;
    BOOL CanUnloadVan() override;
    BOOL UnloadVanFromFile(LPCSTR lpszPath) override;
    BOOL UnloadVanFromSocket(CDataSocket *pSocket) override;
    BOOL UnloadVanFromPort(CParallelPort *pPort) override;
    void ReportUnloadResult() override;
    BOOL UndoMigration() override;
    void ReportUndoResult() override;
};
