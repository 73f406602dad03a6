// Migrations through the real tree servers: computers whose branches are
// folders and keys of the test (live roots, read from the servers), a
// project for the tasks, the logs and the undo ring of the test, and the
// rule sets of the built-in tables.
//
// Every computer a test program makes is this computer by identity (the
// test computer's own identity, its computer and user names); computers of
// one test differ in their friendly names and branches. The old computer
// of a fill and the new computer of an unload may so be two computers of
// one test program; a migration between two test computers runs the new
// computer's half in the other prefix.
#pragma once

#include "engine/tasks/FillVanTask.h"
#include "engine/tasks/TaskEnvironment.h"
#include "engine/tasks/TaskHost.h"
#include "engine/tasks/UnloadVanTask.h"

#include "engine/rules/GlobalRuleSet.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/IniTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"

#include "engine/tasks/services/FileNameRing.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace livetest {

CDiskTreeType &Disk();
CRegTreeType &Reg();
CIniTreeType &Ini();

// Reads this test computer's identity once (LoadIdentity over a maker key
// of the test program that holds the computer's own "ID").
const CMachine &ThisComputer();

// A computer of live roots: ComputerPlan("Old").Disk(1, "C:\\...", "Drive C
// Root Directory", "<Root Directory>").Registry(1, "HKEY_CURRENT_USER\\...",
// "User Settings").Build().
class ComputerPlan {
public:
    explicit ComputerPlan(const char *friendly);
    ComputerPlan &Disk(DWORD id, const std::string &base, const char *title, const char *kind = "");
    ComputerPlan &Registry(DWORD id, const std::string &base, const char *title);
    std::unique_ptr<CMachine> Build() const;

private:
    struct Branch {
        DWORD id;
        std::string base, title, kind;
    };
    std::string m_friendly;
    std::vector<Branch> m_disk, m_registry;
};

// The project: owns the computers, gives the tasks this computer and makes
// tasks for journal list files.
class Project : public CTaskHost {
public:
    Project();
    ~Project() override;
    CTask *CreateTaskForTag(DWORD dwTag, CString &rError) override;
    CMachine *FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded) override;
    void AddMachine(CMachine *pMachine) override;
    void RemoveTask(CTask *pTask) override;
    CMachine *GetThisMachine() override { return thisMachine; }

    // Takes the computer; the first one added is this computer unless set.
    CMachine *Add(std::unique_ptr<CMachine> machine);

    std::vector<std::unique_ptr<CMachine>> machines;
    CMachine *thisMachine = nullptr;

private:
    CTaskHost *m_prev;
};

// The logs folder, its undo ring and the start-up manager's path for the
// tasks, for the life of the object.
class TaskLogs {
public:
    explicit TaskLogs(const std::string &folder, const std::string &startupManager = "C:\\Program Files\\Tovanel\\Orbelin\\Orbelin.exe");
    ~TaskLogs();
    CFileNameRing &Ring() { return m_ring; }
    const std::string &Folder() const { return m_folder; }
    // The undo vans in the logs folder, by name.
    std::vector<std::string> UndoVans() const;

private:
    std::string m_folder;
    CFileNameRing m_ring;
    CTaskEnvironment m_prev;
};

// A rule-set reference holding the built-in sets of these string ids
// (IDS_RULESET_BASE and add-ons), merged in order.
CRuleSetRef BuiltinRules(std::initializer_list<UINT> ids);

// A shell link at the path to the target (and its working folder), and
// the target of a link ("(unreadable)" when it cannot be read).
void MakeShortcut(const std::string &path, const std::string &target);
std::string ShortcutTarget(const std::string &path);

// The journals of a task as "title: parent>name:action/status{...}" lines.
std::string Journals(CTask &task);

} // namespace livetest
