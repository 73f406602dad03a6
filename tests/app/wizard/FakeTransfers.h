// The project's transfers for the wizard's tests: each call is recorded as
// a line ("AddMachineFromFile C:\\a.qds") and answers from a field; a hook
// may act in the middle of a transfer (as the user or the other computer
// would while it runs). Installed into the wizard's host for the life of
// the object, beside whatever host is there.
#pragma once

#include "app/wizard/WizardHost.h"
#include "engine/rules/RuleSetRef.h"
#include "engine/snapshot/Machine.h"

#include <functional>
#include <string>
#include <vector>

namespace tov {

class FakeTransfers : public IWizTransfers {
public:
    FakeTransfers()
    {
        CWizardHost host = GetWizardHost();
        m_prev = host;
        host.pTransfers = this;
        SetWizardHost(host);
    }
    ~FakeTransfers() override { SetWizardHost(m_prev); }
    FakeTransfers(const FakeTransfers &) = delete;
    FakeTransfers &operator=(const FakeTransfers &) = delete;

    // Results.
    bool addMachine = true, createFillTask = true, createJournals = true, fill = true, store = true, unload = true,
         undo = true, canUnload = true;
    // Runs inside the transfer of that name, before it answers.
    std::function<void(const std::string &name)> during;
    std::vector<std::string> calls;
    // The reference of the last fill task: base, then add-ons.
    std::vector<std::string> ruleSets;
    // The data socket or port each transfer was given.
    std::vector<const void *> channels;
    CMachine other;

    void CloseAll() override { Call("CloseAll"); }
    CMachine *AddMachineFromFile(LPCSTR p) override { return Call("AddMachineFromFile", p), Machine(); }
    CMachine *AddMachineFromSocket(CDataSocket *s) override { return Call("AddMachineFromSocket", "", s), Machine(); }
    CMachine *AddMachineFromPort(CParallelPort *p) override { return Call("AddMachineFromPort", "", p), Machine(); }
    BOOL CreateFillTask(CMachine *pNew, const CRuleSetRef &ref) override
    {
        Call("CreateFillTask", pNew == &other ? "other" : "?");
        ruleSets.assign(1, static_cast<LPCSTR>(ref.GetBase()));
        for (const CString &addOn : ref.GetAddOns())
            ruleSets.push_back(static_cast<LPCSTR>(addOn));
        return createFillTask;
    }
    BOOL CreateJournals() override { return Call("CreateJournals"), createJournals; }
    BOOL FillVanToFile(LPCSTR p) override { return Call("FillVanToFile", p), fill; }
    BOOL FillVanToSocket(CDataSocket *s) override { return Call("FillVanToSocket", "", s), fill; }
    BOOL FillVanToPort(CParallelPort *p) override { return Call("FillVanToPort", "", p), fill; }
    void ReportFillResult() override { Call("ReportFillResult"); }
    BOOL StoreThisComputerToFile(LPCSTR p) override { return Call("StoreThisComputerToFile", p), store; }
    BOOL StoreThisComputerToSocket(CDataSocket *s) override { return Call("StoreThisComputerToSocket", "", s), store; }
    BOOL StoreThisComputerToPort(CParallelPort *p) override { return Call("StoreThisComputerToPort", "", p), store; }
    BOOL CanUnloadVan() override { return Call("CanUnloadVan"), canUnload; }
    BOOL UnloadVanFromFile(LPCSTR p) override { return Call("UnloadVanFromFile", p), unload; }
    BOOL UnloadVanFromSocket(CDataSocket *s) override { return Call("UnloadVanFromSocket", "", s), unload; }
    BOOL UnloadVanFromPort(CParallelPort *p) override { return Call("UnloadVanFromPort", "", p), unload; }
    void ReportUnloadResult() override { Call("ReportUnloadResult"); }
    BOOL UndoMigration() override { return Call("UndoMigration"), undo; }
    void ReportUndoResult() override { Call("ReportUndoResult"); }

private:
    void Call(const std::string &name, const std::string &arg = "", const void *channel = nullptr)
    {
        calls.push_back(arg.empty() ? name : name + " " + arg);
        if (channel)
            channels.push_back(channel);
        if (during)
            during(name);
    }
    CMachine *Machine() { return addMachine ? &other : nullptr; }

    CWizardHost m_prev;
};

} // namespace tov
