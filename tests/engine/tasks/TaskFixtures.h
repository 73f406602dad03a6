// Shared pieces of the task tests: computers whose snapshots are written
// from a list of items and read back (loaded snapshots: no tree server is
// asked), a project that takes the tasks' computers and makes tasks for
// journal list files, and a migration of two such computers under a rule
// set, with its journals described as text.
#pragma once

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHost.h"
#include "engine/tasks/TaskItemRoot.h"

#include "engine/journal/ChangeNodes.h"
#include "engine/rules/GlobalRuleSet.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/RegTreeType.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"

#include "engine/tasks/services/ProgressBase.h"

#include "tests/support/StoppingProgress.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tasktest {

// One disk and one registry type for the whole test program.
CDiskTreeType &Disk();
CRegTreeType &Reg();

// A computer built from items:
//   Root(type, name) .Top(id, base, title[, kind]) .Nested(id, base, title[, kind])
//   .Items({"C:\\Dir\\", "C:\\Dir\\a.txt=5", "HKEY_LOCAL_MACHINE\\Key|C:\\a.dll=4"})
// An item ending in "\" is a folder, "name=size" a leaf; "|" puts the rest,
// backslashes and all, into one leaf name; "Long<SHORT~1>" gives a folder
// its 8.3 name. Folders on the way are made. Build() writes the snapshot
// and reads it back into a new computer.
class ComputerBuilder {
public:
    explicit ComputerBuilder(const char *friendly, const char *user = "alice", BYTE idByte = 1);
    ComputerBuilder(ComputerBuilder &&other) noexcept;
    ~ComputerBuilder();

    ComputerBuilder &Root(CTreeType &type, const char *name);
    ComputerBuilder &Top(DWORD id, const char *base, const char *title, const char *kind = "");
    ComputerBuilder &Nested(DWORD id, const char *base, const char *title, const char *kind = "");
    // A nested branch whose folder this computer does not have.
    ComputerBuilder &Absent(DWORD id, const char *base, const char *title);
    ComputerBuilder &Items(std::initializer_list<std::string> items);
    ComputerBuilder &Item(const std::string &item);
    std::unique_ptr<CMachine> Build();

    struct Plan;

private:
    std::unique_ptr<Plan> m_plan;
};

// A project for the tasks: finds and takes computers, makes tasks for
// journal list files (one of each kind) and counts the tasks alive.
class TestProject : public CTaskHost {
public:
    TestProject();
    ~TestProject() override;

    CTask *CreateTaskForTag(DWORD dwTag, CString &rError) override;
    CMachine *FindSameMachine(const CMachine *pMachine, const CMachine *pExcluded) override;
    void AddMachine(CMachine *pMachine) override;
    void RemoveTask(CTask *pTask) override;
    CMachine *GetThisMachine() override { return thisMachine; }

    std::vector<std::unique_ptr<CMachine>> machines;
    // This computer as the project would have it (not owned).
    CMachine *thisMachine = nullptr;
    std::vector<DWORD> refusedTags; // tags the project has a task of already
    int tasksMade = 0;
    static int tasksAlive;

private:
    CTaskHost *m_prev;
};

// A task of the test project that counts itself.
class CountedTask : public CTask {
public:
    explicit CountedTask(DWORD dwTag) : CTask(dwTag) { ++TestProject::tasksAlive; }
    ~CountedTask() override { --TestProject::tasksAlive; }
};

// Two computers, a task between them and a rule set of its own: the
// rules are set up first, then journals are added for branch pairs.
class Migration {
public:
    Migration(std::unique_ptr<CMachine> oldPc, std::unique_ptr<CMachine> newPc);
    ~Migration();

    CGlobalRuleSet &Rules() { return *m_task->GetRuleSetRef().GetRuleSet(); }
    CRuleList &BranchRules(DWORD typeId, const char *branchSet);
    // The task-item root of the type (made with the rule set as it is now).
    CTaskItemRoot *Root(DWORD typeId);
    CChangeList *Journal(DWORD typeId, DWORD sourceId, DWORD targetId);

    CMachine *Old() const { return m_old.get(); }
    CMachine *New() const { return m_new.get(); }
    CTask &Task() { return *m_task; }

private:
    std::unique_ptr<CMachine> m_old;
    std::unique_ptr<CMachine> m_new;
    std::unique_ptr<CTask> m_task;
};

// The journal's top-level nodes, "parentPath>name/:action{children}" each
// (jtest::Describe), joined by " | " ("(stopped)" when the build was stopped).
std::string Built(CChangeList *journal);

using tov::StoppingProgress;

} // namespace tasktest
