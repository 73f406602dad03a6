// The project: its computers and their rows in the pane, a computer's own
// Delete and Take Snapshot, duplicate computers, the task slots and the
// journal list files, the refusal of a second unload, the commands' states
// and the prompts they ask.
#include "app/controlcenter/Project.h"
#include "app/controlcenter/ProjectPane.h"
#include "app/controlcenter/ProjectPrompts.h"
#include "app/controlcenter/ProjectRes.h"

#include "channels/network/Network.h"

#include "tests/app/controlcenter/CenterSamples.h"
#include "tests/engine/tasks/TaskFixtures.h"

#include "engine/rules/GlobalRuleSet.h"
#include "engine/snapshot/UIWindowHost.h"
#include "engine/tasks/services/FileNameRing.h"

#include "tests/support/GuiDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tasktest;

using cctest::SaveTask;

namespace {

const char kRefusal[] = "You cannot unload a moving van now. There is already an unload task in the project. "
                        "Delete that task first, then unload the van again.";

std::string Name(CUIRoot *item)
{
    return std::string(item->GetName());
}

class RecordingPane : public CProjectPane {
public:
    void Rebuild() override { calls.push_back("rebuild"); }
    void InsertMachine(CMachine *m) override { calls.push_back("+" + Name(m)); }
    void InsertTask(CTask *t) override { calls.push_back("+task " + Name(t)); }
    void UpdateNodeText(CUIRoot *item) override { calls.push_back("~" + Name(item)); }
    void RemoveNode(CUIRoot *item) override { calls.push_back("-" + Name(item)); }
    void Refresh() override { calls.push_back("refresh"); }
    std::string Take()
    {
        std::string all;
        for (const std::string &c : calls)
            all += (all.empty() ? "" : " ") + c;
        calls.clear();
        return all;
    }
    std::vector<std::string> calls;
};

// Answers every prompt as set, and lists what was asked.
class ScriptedPrompts : public CProjectPrompts {
public:
    ScriptedPrompts() { m_prev = SetProjectPrompts(this); }
    ~ScriptedPrompts() override { SetProjectPrompts(m_prev); }

    BOOL AddComputer(CTransferChoice &choice) override
    {
        asked.push_back("add computer");
        choice = transfer;
        return answer;
    }
    BOOL FillVan(LPCSTR lpszNewComputerName, CTransferChoice &choice) override
    {
        asked.push_back(std::string("fill van ") + lpszNewComputerName);
        choice = transfer;
        return answer;
    }
    BOOL PrepareForMove(const std::vector<CMachine *> &machines, CPrepareChoice &choice) override
    {
        asked.push_back("prepare " + std::to_string(machines.size()));
        choice.pOld = prepareOld;
        choice.pNew = prepareNew;
        return answer;
    }
    BOOL EditRuleSet(CRuleSetRef &ref) override
    {
        asked.push_back(std::string("edit ") + (ref.GetRuleSet() ? "loaded" : "empty"));
        return answer;
    }
    BOOL PromptFileName(FileKind kind, BOOL bOpen, CString &rPath) override
    {
        static const char *const kinds[] = {"snapshot", "van", "journal"};
        asked.push_back(std::string(kinds[kind]) + (bOpen ? " open " : " save ") + std::string(rPath));
        rPath = path.c_str();
        return answer;
    }

    BOOL answer = TRUE;
    CTransferChoice transfer;
    CMachine *prepareOld = nullptr;
    CMachine *prepareNew = nullptr;
    std::string path;
    std::vector<std::string> asked;

private:
    CProjectPrompts *m_prev;
};

// Closing a snapshot window closes its document, which forgets the window.
class ClosingHost : public CUIWindowHost {
public:
    ClosingHost() { m_prev = SetUIWindowHost(this); }
    ~ClosingHost() override { SetUIWindowHost(m_prev); }
    void ActivateDocument(CDocument *) override {}
    void CloseDocument(CDocument *pDoc) override
    {
        ++closed;
        reinterpret_cast<CUIRoot *>(pDoc)->m_pOpenDocument = nullptr;
    }
    void OpenSnapshotWindow(CNVTree *, CTreeBranch *, CTreeRoot *, CUIRoot *, LPCSTR) override {}
    void ShowTreeRootProperties(CTreeRoot *) override {}
    void ShowCategoryProperties(CTreeRoot *) override {}
    void ShowBranchProperties(CTreeBranch *) override {}
    int closed = 0;

private:
    CUIWindowHost *m_prev;
};

ComputerBuilder Pc(const char *friendly, const char *user, BYTE id, const char *item = "C:\\Docs\\a.txt=5")
{
    ComputerBuilder b(friendly, user, id);
    b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({item});
    return b;
}

CMachine *ThisPc()
{
    CMachine *me = Pc("Me", "me", 1).Build().release();
    me->m_bThisComputer = 1;
    return me;
}

std::string Names(const CProject &project)
{
    std::string all;
    for (CMachine *m : project.GetMachines())
        all += (all.empty() ? "" : " ") + std::string(m->GetName());
    return all;
}

// As a menu shows the command (one with a handler and no state of its own
// is enabled).
BOOL Enabled(CProject &project, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.m_bEnabled = FALSE;
    ui.DoUpdate(&project, TRUE);
    return ui.m_bEnableChanged ? ui.m_bEnabled : TRUE;
}

BOOL Command(CProject &project, UINT id)
{
    return project.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

struct ProjectFixture : ::testing::Test {
    ProjectFixture()
    {
        project.SetPane(&pane);
        project.AddMachine(me);
        project.AddMachine(a);
        project.AddMachine(b);
        pane.Take();
    }
    CProject project;
    RecordingPane pane;
    CMachine *me = ThisPc();
    CMachine *a = Pc("A", "ann", 2).Build().release();
    CMachine *b = Pc("B", "bob", 3).Build().release();
    tov::TempDir dir;
};

TEST_F(ProjectFixture, ComputersKeepTheirOrderAndRows)
{
    RecordingPane fresh;
    project.SetPane(&fresh);
    EXPECT_EQ("rebuild", fresh.Take());
    project.SetPane(&pane);
    pane.Take();
    EXPECT_EQ(me, project.GetThisMachine());
    EXPECT_EQ("Me A B", Names(project));
    EXPECT_EQ(&project, static_cast<CProject *>(GetTaskHost()));

    std::unique_ptr<CMachine> copyOfA = Pc("A", "ann", 2).Build();
    EXPECT_EQ(a, project.FindSameMachine(copyOfA.get(), nullptr));
    EXPECT_EQ(nullptr, project.FindSameMachine(copyOfA.get(), a));
    std::unique_ptr<CMachine> moreOnA = Pc("A", "ann", 2).Item("C:\\Docs\\b.txt=1").Build();
    EXPECT_EQ(a, project.FindSameMachine(moreOnA.get(), nullptr)) << "the layout counts, not the items";

    project.UpdateItem(b);
    EXPECT_EQ("~B", pane.Take());
    EXPECT_FALSE(project.RemoveMachine(me)) << "this computer stays";
    EXPECT_TRUE(project.RemoveMachine(a));
    EXPECT_EQ("-A", pane.Take());
    EXPECT_EQ("Me B", Names(project));
    EXPECT_FALSE(project.RemoveMachine(copyOfA.get())) << "not the project's";
}

// Delete Computer on a computer's row: never this computer, never one a
// task uses, open snapshot windows closed when the user agrees.
TEST_F(ProjectFixture, DeleteComputer)
{
    const std::string fill = SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, a);
    ASSERT_NE(nullptr, project.LoadJournalFile(fill.c_str()));
    pane.Take();
    ClosingHost windows;
    CTreeRoot *bDisk = b->GetTreeRoot(0);
    bDisk->GetFull().m_pOpenDocument = reinterpret_cast<CDocument *>(&bDisk->GetFull());

    const struct {
        CMachine *machine;
        int answer;
        const char *box;
        const char *names;
    } rows[] = {
        {me, IDOK, "You cannot delete the computer you are at.", "Me A B"},
        {a, IDOK, "You cannot delete a computer when there is a task that uses it", "Me A B"},
        {b, IDNO, "One or more snapshots are currently open. You cannot delete this computer", "Me A B"},
        {b, IDYES, "One or more snapshots are currently open. You cannot delete this computer", "Me A"},
    };
    for (const auto &row : rows) {
        tov::MessageBoxCapture boxes(row.answer);
        EXPECT_TRUE(row.machine->OnCmdMsg(ID_COMPUTER_DELETE, CN_COMMAND, nullptr, nullptr));
        ASSERT_EQ(1u, boxes.Count()) << row.box;
        EXPECT_EQ(0u, boxes.LastText().find(row.box)) << boxes.LastText();
        EXPECT_EQ(row.names, Names(project));
    }
    EXPECT_EQ(1, windows.closed);
    EXPECT_EQ("-B", pane.Take());
}

// A computer is in the project once: a newer snapshot of a computer the
// project holds takes its row, unless a task uses it; a snapshot of this
// computer adds nothing; another user's snapshot is another computer.
TEST_F(ProjectFixture, SnapshotsOfComputersHeldReplaceThemInPlace)
{
    auto saved = [&](ComputerBuilder builder, const char *file) {
        std::unique_ptr<CMachine> m = builder.Build();
        const std::string path = dir / file;
        EXPECT_TRUE(m->StoreToFile(path.c_str()));
        return path;
    };
    const std::string newerA = saved(Pc("A", "ann", 2, "C:\\Docs\\new.txt=9"), "A.qds");
    tov::MessageBoxCapture boxes;
    CMachine *added = project.AddMachineFromFile(newerA.c_str());
    ASSERT_NE(nullptr, added);
    EXPECT_NE(a, added);
    EXPECT_EQ(added, project.GetMachine(1)) << "in its place";
    EXPECT_EQ("Me A B", Names(project));
    EXPECT_EQ("-A +A", pane.Take());

    // Take Snapshot proposes this computer's network name; reading that
    // file back adds no second row for this computer.
    ScriptedPrompts prompts;
    prompts.path = dir / "Me.qds";
    EXPECT_TRUE(Command(project, ID_FILE_TAKE_SNAPSHOT));
    EXPECT_EQ(std::vector<std::string>{"snapshot save Me-PC"}, prompts.asked);
    EXPECT_EQ(me, project.AddMachineFromFile(prompts.path.c_str()));
    EXPECT_EQ("Me A B", Names(project));

    EXPECT_NE(nullptr, project.AddMachineFromFile(saved(Pc("B", "carol", 3), "B-carol.qds").c_str()));
    EXPECT_EQ("Me A B B", Names(project)) << "another user";

    // B in use by a task stays, and its newer snapshot gets a row of its own.
    const std::string fill = SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, b);
    CTask *task = project.LoadJournalFile(fill.c_str());
    ASSERT_NE(nullptr, task);
    ASSERT_EQ(b, task->GetNewMachine());
    pane.Take();
    EXPECT_NE(nullptr, project.AddMachineFromFile(saved(Pc("B", "bob", 3, "C:\\x=1"), "B.qds").c_str()));
    EXPECT_EQ("Me A B B B", Names(project));
    EXPECT_EQ(b, project.GetMachine(2));
    EXPECT_EQ("+B", pane.Take());
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();

    EXPECT_EQ(nullptr, project.AddMachineFromFile((dir / "none.qds").c_str()));
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_EQ("Me A B B B", Names(project));
}

TEST_F(ProjectFixture, JournalFilesFillTheSlotsOfTheirTags)
{
    const std::string fill = SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, a);
    const std::string unload = SaveTask(dir, "Unload.qdj", TASK_TAG_UNLOAD, b, me);
    const std::string undo = SaveTask(dir, "Undo.qdj", TASK_TAG_UNDO, me, me);
    tov::MessageBoxCapture boxes;
    ScriptedPrompts prompts;
    prompts.path = fill;
    EXPECT_FALSE(Enabled(project, ID_FILE_SAVE_MOVING_JOURNAL)) << "no task";
    EXPECT_TRUE(Command(project, ID_FILE_LOAD_MOVING_JOURNAL));
    EXPECT_EQ(std::vector<std::string>{"journal open "}, prompts.asked);
    CTask *fillTask = project.GetFillTask();
    ASSERT_NE(nullptr, fillTask);
    EXPECT_EQ(me, fillTask->GetOldMachine());
    EXPECT_EQ(a, fillTask->GetNewMachine());
    EXPECT_EQ("+task Task Me A", pane.Take());
    EXPECT_EQ(fillTask, project.GetSingleTask());
    EXPECT_TRUE(Enabled(project, ID_FILE_SAVE_MOVING_JOURNAL));

    // A second fill journal is refused with the project's text; the first stays.
    EXPECT_EQ(nullptr, project.LoadJournalFile(fill.c_str()));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("You cannot load a fill moving journal now. There is already a fill moving journal in the project.",
              boxes.LastText());
    EXPECT_EQ(fillTask, project.GetFillTask());

    ASSERT_NE(nullptr, project.LoadJournalFile(unload.c_str()));
    EXPECT_FALSE(Enabled(project, ID_FILE_SAVE_MOVING_JOURNAL)) << "two tasks";
    EXPECT_EQ(nullptr, project.GetSingleTask());

    // An undo van names the new computer twice: one computer, no copy of it.
    CTask *undoTask = project.LoadJournalFile(undo.c_str());
    ASSERT_NE(nullptr, undoTask);
    EXPECT_EQ(me, undoTask->GetOldMachine());
    EXPECT_EQ(me, undoTask->GetNewMachine());
    EXPECT_EQ("Me A B", Names(project));
    const std::string again = dir / "Again.qdj";
    ASSERT_TRUE(undoTask->SaveJournal(again.c_str()));
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(again, &bytes));
    EXPECT_EQ("utsL", bytes.substr(0, 4)) << "saved again as an undo journal";
    EXPECT_EQ(1u, boxes.Count()) << boxes.LastText();

    CString error = "kept";
    EXPECT_EQ(nullptr, project.CreateTaskForTag(TASK_TAG_UNDO, error));
    EXPECT_STREQ("kept", error) << "a text already there stays";
    EXPECT_EQ(nullptr, project.CreateTaskForTag(0x12345678, error));

    pane.Take();
    project.RemoveTask(fillTask);
    EXPECT_EQ(nullptr, project.GetFillTask());
    EXPECT_EQ("-Task Me A", pane.Take());
    EXPECT_TRUE(project.RemoveMachine(a)) << "no task uses it now";
    EXPECT_EQ("-A", pane.Take());

    project.CloseAll();
    EXPECT_EQ(nullptr, project.GetUnloadTask());
    EXPECT_EQ(nullptr, project.GetUndoTask());
    EXPECT_EQ("Me", Names(project));
    EXPECT_EQ("-Task B Me -Task Me Me -B", pane.Take());
}

// While an unload task exists a second unload is refused before the user
// picks a van or a serving end accepts one.
TEST_F(ProjectFixture, ASecondUnloadIsRefusedBeforeAnythingIsAccepted)
{
    tov::MessageBoxCapture boxes;
    EXPECT_TRUE(project.CanUnloadVan());
    EXPECT_EQ(0u, boxes.Count());
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Unload.qdj", TASK_TAG_UNLOAD, b, me).c_str()));

    ScriptedPrompts prompts;
    prompts.path = dir / "Van.qdv";
    EXPECT_TRUE(Command(project, ID_TASKS_UNLOAD_VAN));
    EXPECT_TRUE(prompts.asked.empty()) << "no van is asked for";
    EXPECT_FALSE(project.UnloadVanFromFile(prompts.path.c_str()));
    EXPECT_FALSE(static_cast<CPortServerHost &>(project).CanUnloadVan());
    EXPECT_FALSE(static_cast<CNetworkHost &>(project).CanUnloadVan());
    // The transfers refuse too, before they read a byte.
    EXPECT_FALSE(project.UnloadVanFromSocket(reinterpret_cast<CDataSocket *>(16)));
    EXPECT_FALSE(project.UnloadVanFromPort(reinterpret_cast<CParallelPort *>(16)));
    ASSERT_EQ(6u, boxes.Count());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(kRefusal, boxes.Text(i));
    EXPECT_EQ(MB_ICONEXCLAMATION, boxes.Boxes()[0].type & MB_ICONMASK);

    project.RemoveTask(project.GetUnloadTask());
    EXPECT_TRUE(project.CanUnloadVan());
    EXPECT_EQ(6u, boxes.Count());
}

// The network answers nobody while the user is in a menu: the project
// asks the system whether this thread tracks one.
TEST_F(ProjectFixture, TheNetworkSeesAnOpenMenu)
{
    EXPECT_FALSE(project.IsMenuOpen());
    HWND owner = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Item");
    int during = -1;
    tov::PostAction([&] {
        during = project.IsMenuOpen();
        EndMenu();
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr);
    EXPECT_EQ(TRUE, during);
    EXPECT_FALSE(project.IsMenuOpen());
    DestroyMenu(menu);
    DestroyWindow(owner);
    // And the name it gives is this computer's record's.
    EXPECT_EQ(std::string(project.GetThisMachine()->m_strComputerName), std::string(project.GetThisComputerName()));
}

// Any record of this computer is this computer: an undo journal made while
// this computer had another snapshot (another name, other items) binds it
// and adds no copy of it.
TEST_F(ProjectFixture, AnOlderRecordOfThisComputerIsThisComputer)
{
    std::unique_ptr<CMachine> older = Pc("Me", "me", 1, "C:\\Docs\\old.txt=3").Build();
    older->SetName("Me before");
    ASSERT_FALSE(older->IsSameSnapshot(me));
    const std::string undo = SaveTask(dir, "Undo.qdj", TASK_TAG_UNDO, older.get(), older.get());
    const std::string unload = SaveTask(dir, "Unload.qdj", TASK_TAG_UNLOAD, a, older.get());
    tov::MessageBoxCapture boxes;
    CTask *undoTask = project.LoadJournalFile(undo.c_str());
    ASSERT_NE(nullptr, undoTask);
    EXPECT_EQ(me, undoTask->GetOldMachine());
    EXPECT_EQ(me, undoTask->GetNewMachine());
    CTask *unloadTask = project.LoadJournalFile(unload.c_str());
    ASSERT_NE(nullptr, unloadTask);
    EXPECT_EQ(a, unloadTask->GetOldMachine());
    EXPECT_EQ(me, unloadTask->GetNewMachine());
    EXPECT_EQ("Me A B", Names(project));
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

// The transfers keep their task only when they succeeded: a van that
// cannot be read leaves no unload task, an undo without an undo van no
// undo task; a second fill task is never made.
TEST_F(ProjectFixture, TransfersThatFailKeepNoTask)
{
    tov::MessageBoxCapture boxes(IDYES);
    EXPECT_FALSE(project.UnloadVanFromFile((dir / "none.qdv").c_str()));
    EXPECT_EQ(nullptr, project.GetUnloadTask());
    EXPECT_EQ(1u, boxes.Count()) << "the unload says why, once";
    EXPECT_TRUE(project.CanUnloadVan());

    CFileNameRing ring;
    ring.SetFolder(dir.Path().c_str());
    ring.SetPrefix("Undo");
    ring.SetExtension(".qdv");
    ring.Scan();
    project.SetUndoRing(&ring);
    EXPECT_FALSE(project.UndoMigration());
    EXPECT_EQ(nullptr, project.GetUndoTask());

    EXPECT_FALSE(project.FillVanToFile((dir / "van.qdv").c_str())) << "no fill task";
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, a).c_str()));
    EXPECT_NE(nullptr, project.GetFillVanTask()) << "a fill journal makes the fill's own task";
    EXPECT_FALSE(project.CreateFillTask(me, b, project.GetRuleSetRef()));
    EXPECT_FALSE(project.CreateFillTask(nullptr, b, project.GetRuleSetRef()));
    EXPECT_EQ(a, project.GetFillTask()->GetNewMachine());
    EXPECT_FALSE(tov::FileExists(dir / "van.qdv"));
}

TEST_F(ProjectFixture, CommandStates)
{
    // Prepare for Move wants two computers with a snapshot and no fill task.
    EXPECT_TRUE(Enabled(project, ID_TASKS_PREPARE_FOR_MOVE));
    {
        CProject alone;
        alone.AddMachine(ThisPc());
        EXPECT_FALSE(Enabled(alone, ID_TASKS_PREPARE_FOR_MOVE));
        CMachine *empty = new CMachine;
        empty->SetName("Empty");
        alone.AddMachine(empty);
        EXPECT_EQ(CTreeRoot::stateNoSnapshot, alone.GetMachine(1)->GetSnapshotState());
        EXPECT_FALSE(Enabled(alone, ID_TASKS_PREPARE_FOR_MOVE));
    }
    SetTaskHost(&project);
    SetMachineHost(&project);
    EXPECT_FALSE(Enabled(project, ID_TASKS_FILL_VAN));
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, a).c_str()));
    EXPECT_FALSE(Enabled(project, ID_TASKS_PREPARE_FOR_MOVE));
    EXPECT_TRUE(Enabled(project, ID_TASKS_FILL_VAN));

    // Undo wants an undo van in the ring and no undo task.
    CFileNameRing ring;
    ring.SetFolder(dir.Path().c_str());
    ring.SetPrefix("Undo");
    ring.SetExtension(".qdv");
    ring.Scan();
    EXPECT_FALSE(Enabled(project, ID_TASKS_UNDO_MIGRATION)) << "no ring";
    project.SetUndoRing(&ring);
    EXPECT_FALSE(Enabled(project, ID_TASKS_UNDO_MIGRATION)) << "empty ring";
    ASSERT_TRUE(tov::WriteFileBytes(dir / "Undo0.qdv", "van"));
    ring.Scan();
    EXPECT_TRUE(Enabled(project, ID_TASKS_UNDO_MIGRATION));
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Undo.qdj", TASK_TAG_UNDO, me, me).c_str()));
    EXPECT_FALSE(Enabled(project, ID_TASKS_UNDO_MIGRATION));

    // Without the application's port list there is no port to wait on.
    EXPECT_FALSE(Enabled(project, ID_TASKS_WAIT_FOR_PARALLEL_PORT));
    EXPECT_TRUE(Command(project, ID_TASKS_WAIT_FOR_PARALLEL_PORT));
    for (UINT id : {ID_FILE_ADD_COMPUTER, ID_FILE_TAKE_SNAPSHOT, ID_FILE_LOAD_MOVING_JOURNAL, ID_EDIT_RULE_SET,
                    ID_TASKS_UNLOAD_VAN})
        EXPECT_TRUE(Enabled(project, id)) << id << " is always enabled";
}

TEST_F(ProjectFixture, CommandsAskTheirPrompts)
{
    tov::MessageBoxCapture boxes(IDNO);
    ScriptedPrompts prompts;
    prompts.answer = FALSE;
    for (UINT id : {ID_FILE_ADD_COMPUTER, ID_FILE_TAKE_SNAPSHOT, ID_FILE_LOAD_MOVING_JOURNAL, ID_TASKS_UNLOAD_VAN,
                    ID_TASKS_PREPARE_FOR_MOVE})
        EXPECT_TRUE(Command(project, id));
    EXPECT_EQ((std::vector<std::string>{"add computer", "snapshot save Me-PC", "journal open ", "van open ",
                                        "prepare 3"}),
              prompts.asked);
    EXPECT_EQ(0u, boxes.Count());

    // Add Computer from a snapshot file.
    prompts.asked.clear();
    prompts.answer = TRUE;
    std::unique_ptr<CMachine> c = Pc("C", "cy", 4).Build();
    prompts.transfer.strFileName = (dir / "C.qds").c_str();
    ASSERT_TRUE(c->StoreToFile(prompts.transfer.strFileName));
    EXPECT_TRUE(Command(project, ID_FILE_ADD_COMPUTER));
    EXPECT_EQ("Me A B C", Names(project));
    EXPECT_EQ("+C", pane.Take());

    // Undo asks first; No leaves everything as it is.
    EXPECT_FALSE(project.UndoMigration());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Are you sure you want to undo the most recent migration?", boxes.LastText());
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Boxes()[0].type);
    EXPECT_EQ(nullptr, project.GetUndoTask());

    // Fill Van needs a fill task; it names the new computer by its network name.
    EXPECT_TRUE(Command(project, ID_TASKS_FILL_VAN));
    EXPECT_EQ(1u, boxes.Count());
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, b).c_str()));
    prompts.answer = FALSE;
    EXPECT_TRUE(Command(project, ID_TASKS_FILL_VAN));
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(0u, boxes.LastText().find("Before filling the moving van, it is recommended that you exit all "
                                        "programs (other than Tovanel)"));
    EXPECT_EQ("fill van B-PC", prompts.asked.back());
}

// The network's calling end when no connection comes: 2064 names the
// computer as the user typed it, and nothing is added or filled.
TEST_F(ProjectFixture, ACallOverTheNetworkThatCannotConnect)
{
    tov::MessageBoxCapture boxes;
    ScriptedPrompts prompts;
    prompts.answer = TRUE;
    prompts.transfer.nMethod = CTransferChoice::methodNetwork;
    prompts.transfer.strNetworkName = "Typed PC";
    prompts.transfer.strTargetName = "10.0.0.1";
    // Without a network there is nobody to call.
    EXPECT_TRUE(Command(project, ID_FILE_ADD_COMPUTER));
    EXPECT_EQ(0u, boxes.Count());

    // A connection dialog open already: the connect is refused at once.
    CNetwork network;
    network.SetDialogOpen(TRUE);
    EXPECT_TRUE(Command(project, ID_FILE_ADD_COMPUTER));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Cannot connect to the computer named Typed PC", boxes.LastText());
    EXPECT_EQ("Me A B", Names(project));

    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, b).c_str()));
    EXPECT_TRUE(Command(project, ID_TASKS_FILL_VAN));
    ASSERT_EQ(3u, boxes.Count());
    EXPECT_EQ("Cannot connect to the computer named B-PC", boxes.LastText()) << "the new computer's network name";
    network.SetDialogOpen(FALSE);
}

TEST_F(ProjectFixture, RuleSets)
{
    tov::MessageBoxCapture boxes;
    ScriptedPrompts prompts;
    EXPECT_EQ(CProject::GetDefaultRuleSetPath(), project.GetRuleSetRef().GetBase());

    const std::string mine = dir / "Mine.qdr";
    ASSERT_TRUE(CGlobalRuleSet().Save(mine.c_str()));
    EXPECT_TRUE(project.OpenRuleSet(mine.c_str()));
    EXPECT_STREQ(mine.c_str(), project.GetRuleSetRef().GetBase());
    EXPECT_TRUE(Command(project, ID_EDIT_RULE_SET));
    EXPECT_EQ(std::vector<std::string>{"edit loaded"}, prompts.asked);
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();

    // A file that does not load: the default rule set is the base again,
    // and the editor cannot open over it without its file.
    EXPECT_FALSE(project.OpenRuleSet((dir / "missing.qdr").c_str()));
    EXPECT_EQ(CProject::GetDefaultRuleSetPath(), project.GetRuleSetRef().GetBase());
    EXPECT_EQ(nullptr, project.GetRuleSetRef().GetRuleSet());
    const size_t shown = boxes.Count();
    EXPECT_GE(shown, 1u);
    project.GetRuleSetRef().SetBase((dir / "missing.qdr").c_str());
    EXPECT_TRUE(Command(project, ID_EDIT_RULE_SET));
    EXPECT_EQ("Cannot find required rule set", boxes.LastText());
    EXPECT_EQ(1u, prompts.asked.size());
}

} // namespace
