// Sample data of the Control Center's window tests and pictures: an old
// computer with a drive, a nested branch, folders, files (one of 5 GB) and
// registry values (one without a name, one named from a control
// character), a moving journal of drive C: with entries of every action
// and status, and the project the test application offers its commands
// to first, as Tovanel's application does.
#pragma once

#include "app/controlcenter/Project.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/TreeBranch.h"
#include "engine/snapshot/TreeRoot.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskItemRoot.h"

#include "tests/engine/journal/JournalFixtures.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cctest {

// A journal list file of a task of that tag between the two computers.
inline std::string SaveTask(const tov::TempDir &dir, const char *file, DWORD tag, CMachine *pOld, CMachine *pNew)
{
    CTask task(tag);
    task.SetName("Task %1 %2");
    task.SetMachines(pOld, pNew);
    const std::string path = dir / file;
    EXPECT_TRUE(task.SaveJournal(path.c_str()));
    return path;
}

inline CProject *&RoutedProject()
{
    static CProject *project = nullptr;
    return project;
}

inline std::unique_ptr<CMachine> OldComputer()
{
    tasktest::ComputerBuilder b("OLD-PC");
    b.Root(tasktest::Disk(), "Disk")
        .Top(1, "C:", "Drive C")
        .Nested(2, "C:\\Program Files\\Orbelin", "Orbelin")
        .Items({"C:\\Program Files\\Orbelin\\Orbelin.exe=7", "C:\\Program Files\\Tools\\", "C:\\Data\\big.bin=5000000000",
                "C:\\Data\\abc=3", "C:\\Data\\ABC\\", "C:\\Data\\Sub\\", "C:\\Data\\aaa=70", "C:\\Data\\Sub\\x.txt=1",
                "C:\\boot.ini=9"});
    b.Root(tasktest::Reg(), "Registry")
        .Top(1, "HKEY_CURRENT_USER", "User Settings")
        .Items({"HKEY_CURRENT_USER\\Soft\\", "HKEY_CURRENT_USER\\Soft|=2", "HKEY_CURRENT_USER\\Soft|\x01"
                "abc=3",
                "HKEY_CURRENT_USER\\Soft|plain=4"});
    return b.Build();
}

// A task with one journal of the computer's drive C: onto itself.
struct SampleJournal {
    explicit SampleJournal(CMachine *pc) : itemRoot(&task)
    {
        CTreeBranch *drive = pc->GetTreeRoot(0)->FindBranchById(1);
        journal = new CChangeList(&itemRoot, drive, drive);
        itemRoot.AppendJournal(journal);
        journal->MarkBuilt();
        Top(Flags(true, NODE_ACTION_NONE), "", "");
        CNNode *app = Top(Flags(true, NODE_ACTION_COPY, NODE_STATUS_SUCCEEDED), "Program Files", "App");
        Child(app, Flags(false, NODE_ACTION_COPY, NODE_STATUS_SUCCEEDED), "app.exe", 3221225472ull);
        Child(app, Flags(false, NODE_ACTION_COPY, NODE_STATUS_FAILED), "app.dll", 73728);
        Top(Flags(false, NODE_ACTION_COPYSPECIAL, NODE_STATUS_SUCCEEDED), "Windows", "win.ini", 2048);
        Top(Flags(false, NODE_ACTION_COPY), "", "boot.ini", 10);
    }
    static DWORD Flags(bool subtree, DWORD action, DWORD status = NODE_STATUS_NONE)
    {
        return (subtree ? static_cast<DWORD>(NODE_SUBTREE) : 0u) | NODE_LOADED | (action << NODE_ACTION_SHIFT) |
               status;
    }
    CNNode *Top(DWORD flags, const char *parentPath, const char *name, ULONGLONG size = 0)
    {
        CNNode *node = jtest::NewNode(journal, flags, name, parentPath, size);
        journal->AppendChange(node);
        return node;
    }
    static CNNode *Child(CNNode *parent, DWORD flags, const char *name, ULONGLONG size = 0)
    {
        return jtest::AddChild(parent, flags, name, size);
    }

    CTask task;
    CTaskItemRoot itemRoot;
    CChangeList *journal;
};

} // namespace cctest
