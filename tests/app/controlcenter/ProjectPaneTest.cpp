// The project pane over the real project: the tree registers itself when
// the main frame is made and shows the computers in the project's order,
// then the fill, unload and undo tasks whatever order they came in;
// renaming a computer rewrites its row and those of the tasks that use it;
// removed items lose their rows; Delete with the focus in the tree acts on
// the selected computer. And the road of Prepare for Move from the menus:
// the rule set edited, the journals built, a journal's properties from its
// row showing what it moves.
#include "app/controlcenter/ControlCenterHost.h"
#include "app/controlcenter/ControlCenterRes.h"
#include "app/controlcenter/JournalDialogsRes.h"
#include "app/controlcenter/BxDocTemplate.h"
#include "app/controlcenter/RuleEditorRes.h"
#include "app/controlcenter/SizePagesRes.h"
#include "app/controlcenter/MainFrame.h"
#include "app/controlcenter/Project.h"
#include "app/controlcenter/ProjectRes.h"

#include "engine/rules/RuleFiles.h"
#include "engine/snapshot/Machine.h"
#include "engine/snapshot/SnapshotRes.h"
#include "engine/tasks/ChangeList.h"
#include "engine/tasks/services/LocaleNumberFormat.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHost.h"

#include "tests/app/controlcenter/CenterSamples.h"
#include "tests/app/controlcenter/RuleEditorDriver.h"
#include "tests/engine/tasks/TaskFixtures.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

using cctest::SaveTask;

namespace {

CMachine *Pc(const char *friendly, const char *user, BYTE id)
{
    tasktest::ComputerBuilder b(friendly, user, id);
    b.Root(tasktest::Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory").Items({"C:\\Docs\\a.txt=5"});
    return b.Build().release();
}

class ProjectPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        me->m_bThisComputer = 1;
        project.AddMachine(me);
        project.AddMachine(a);
        m_frame = new CMainFrame;
        m_frame->SetProject(&project);
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        m_frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        tov::PumpPending();
    }
    CProjectTree &Tree() { return m_frame->GetProjectTree(); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = Tree().GetRootItem(); h; h = Tree().GetNextSiblingItem(h))
            texts.push_back(static_cast<LPCSTR>(Tree().GetItemText(h)));
        return texts;
    }

    tov::TempDir dir;
    tov::MessageBoxCapture boxes;
    CProject project;
    CMachine *me = Pc("Me", "me", 1);
    CMachine *a = Pc("A", "ann", 2);
    CMainFrame *m_frame = nullptr;
};

} // namespace

TEST_F(ProjectPaneTest, ComputersFirstThenTheTasksInTheirKindsOrder)
{
    EXPECT_EQ(&Tree(), project.GetPane());
    EXPECT_EQ(std::vector<std::string>({"Me", "A"}), Rows()) << "the rows at once";

    CMachine *b = Pc("B", "bob", 3);
    project.AddMachine(b);
    EXPECT_EQ(std::vector<std::string>({"Me", "A", "B"}), Rows());
    // The undo task first, then the unload, then the fill: listed fill,
    // unload, undo after every computer.
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Undo.qdj", TASK_TAG_UNDO, me, me).c_str()));
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Unload.qdj", TASK_TAG_UNLOAD, b, me).c_str()));
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, a).c_str()));
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ(std::vector<std::string>({"Me", "A", "B"}), std::vector<std::string>(rows.begin(), rows.begin() + 3));
    EXPECT_EQ(static_cast<LPCSTR>(project.GetFillTask()->GetName()), rows[3]);
    EXPECT_EQ(static_cast<LPCSTR>(project.GetUnloadTask()->GetName()), rows[4]);
    EXPECT_EQ(static_cast<LPCSTR>(project.GetUndoTask()->GetName()), rows[5]);
    // A computer that comes later still stands before the tasks.
    project.AddMachine(Pc("C", "cy", 4));
    EXPECT_EQ("C", Rows()[3]);

    // Each row carries its item and each item its row.
    for (HTREEITEM h = Tree().GetRootItem(); h; h = Tree().GetNextSiblingItem(h))
        EXPECT_EQ(h, Tree().GetItemOf(h)->m_hTreeItem);

    // The project's Rebuild gives the same rows.
    std::vector<std::string> before = Rows();
    Tree().Rebuild();
    EXPECT_EQ(before, Rows());
}

TEST_F(ProjectPaneTest, RenamingAComputerRewritesTheRowsOfTheTasksThatUseIt)
{
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, a).c_str()));
    CTask *fill = project.GetFillTask();
    const std::string oldTaskName = static_cast<LPCSTR>(fill->GetName());
    ASSERT_NE(std::string::npos, oldTaskName.find("A")) << oldTaskName;
    a->SetName("Ann's Laptop");
    project.UpdateItem(a);
    EXPECT_EQ("Ann's Laptop", Rows()[1]);
    EXPECT_EQ(static_cast<LPCSTR>(fill->GetName()), Rows()[2]);
    EXPECT_NE(oldTaskName, Rows()[2]);
    EXPECT_NE(std::string::npos, Rows()[2].find("Ann's Laptop")) << Rows()[2];
}

TEST_F(ProjectPaneTest, RemovedItemsLoseTheirRowsAndTheTreeLetsTheProjectGo)
{
    CMachine *b = Pc("B", "bob", 3);
    project.AddMachine(b);
    ASSERT_TRUE(project.RemoveMachine(a));
    EXPECT_EQ(std::vector<std::string>({"Me", "B"}), Rows());
    ASSERT_NE(nullptr, project.LoadJournalFile(SaveTask(dir, "Fill.qdj", TASK_TAG_FILL, me, b).c_str()));
    project.RemoveTask(project.GetFillTask());
    EXPECT_EQ(std::vector<std::string>({"Me", "B"}), Rows());

    // Delete with the focus in the tree: the selected computer goes (after
    // the user agreed, when asked).
    boxes.SetDefault(IDYES);
    Tree().SelectItem(b->m_hTreeItem);
    Tree().SetFocus();
    m_frame->SendMessage(WM_COMMAND, 32802);
    EXPECT_EQ(std::vector<std::string>({"Me"}), Rows());
    EXPECT_EQ(1u, project.GetMachineCount());

    m_frame->DestroyWindow();
    m_frame = nullptr;
    tov::PumpPending();
    EXPECT_EQ(nullptr, project.GetPane());
}

// Files dropped on the main window go to the project by their kind.
TEST_F(ProjectPaneTest, ADroppedSnapshotAddsItsComputerAndOpensNoWindow)
{
    const std::string qds = dir / "Study.qds";
    std::unique_ptr<CMachine> study(Pc("Study", "alice", 9));
    ASSERT_TRUE(study->StoreToFile(qds.c_str())) << boxes.LastText();
    static CBxDocTemplate *snapshots = nullptr;
    if (!snapshots) {
        snapshots = new CMssDocTemplate;
        AfxGetApp()->AddDocTemplate(snapshots);
    }
    snapshots->SetProject(&project);

    HGLOBAL hDrop = GlobalAlloc(GHND, sizeof(DROPFILES) + qds.size() + 2);
    auto *files = static_cast<DROPFILES *>(GlobalLock(hDrop));
    files->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char *>(files) + sizeof(DROPFILES), qds.c_str(), qds.size());
    GlobalUnlock(hDrop);
    m_frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop));
    snapshots->SetProject(nullptr);

    EXPECT_EQ(std::vector<std::string>({"Me", "A", "Study"}), Rows());
    EXPECT_EQ(nullptr, snapshots->GetFirstDocPosition()) << "no window";
    EXPECT_EQ(0u, boxes.Count()) << boxes.LastText();
}

TEST(ProjectMenus, PrepareForMoveWithAnEditedRuleSetThenAJournalsProperties)
{
    using namespace ruleeditor;
    tov::TempDir rules;
    ASSERT_TRUE(tov::WriteFileBytes(rules / "MigMod.ini", "[Advanced Menu List]\r\n"));
    SetRulesFolder(rules.Path().c_str());
    tasktest::Disk().LoadTitles();
    CProject project;
    tasktest::ComputerBuilder oldPc("Study", "alice", 1), newPc("Lounge", "alice", 2);
    oldPc.Root(tasktest::Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\b.doc=6", "C:\\Docs\\Sub\\c.doc=7", "C:\\Pics\\p.jpg=2000"});
    newPc.Root(tasktest::Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({"C:\\Docs\\"});
    project.AddMachine(oldPc.Build().release());
    project.AddMachine(newPc.Build().release());
    project.GetRuleSetRef().SetBase((rules / "Default.qdr").c_str());
    project.GetRuleSetRef().SetRuleSet(new CGlobalRuleSet);
    CMainFrame *frame = new CMainFrame;
    frame->SetProject(&project);
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    frame->ShowWindow(SW_SHOW);
    CLstDocTemplate journals;
    CMssDocTemplate snapshots;
    CControlCenterHost host(&snapshots, &journals);
    CUIWindowHost *prevHost = SetUIWindowHost(&host);
    cctest::RoutedProject() = &project;
    struct Restore {
        CUIWindowHost *prevHost;
        CMainFrame *frame;
        ~Restore()
        {
            cctest::RoutedProject() = nullptr;
            SetUIWindowHost(prevHost);
            frame->DestroyWindow();
            tov::PumpPending();
            SetRulesFolder(nullptr);
        }
    } restore{prevHost, frame};

    // Edit/Rule Set: text files stay behind.
    LeaveTextFilesIn("Rule Set - Default");
    frame->SendMessage(WM_COMMAND, ID_EDIT_RULE_SET);
    // Tasks/Prepare for Move: the first computer to the second.
    OnWindow("Prepare for Move", [&](HWND h) { tov::ClickButton(h, IDOK); });
    frame->SendMessage(WM_COMMAND, ID_TASKS_PREPARE_FOR_MOVE);
    CTask *fill = project.GetFillTask();
    ASSERT_NE(nullptr, fill);
    CProjectTree &tree = frame->GetProjectTree();
    ASSERT_NE(nullptr, fill->m_hTreeItem) << "the task's row";

    // The journal's row beneath the task's disk categories; Edit/Properties
    // with the focus on it shows its properties.
    CChangeList *journal = nullptr;
    std::function<void(HTREEITEM)> find = [&](HTREEITEM hParent) {
        for (HTREEITEM h = tree.GetChildItem(hParent); h && !journal; h = tree.GetNextSiblingItem(h)) {
            if ((journal = dynamic_cast<CChangeList *>(tree.GetItemOf(h))) != nullptr)
                tree.SelectItem(h);
            else
                find(h);
        }
    };
    find(fill->m_hTreeItem);
    ASSERT_NE(nullptr, journal);
    tree.SetFocus();
    std::string sizes;
    OnWindow(std::string(journal->GetName()) + " Moving Journal Properties", [&](HWND h) {
        Press(h, IDC_SIZE_COMPLETE);
        sizes = Text(h, IDC_SIZE_TREES) + " " + Text(h, IDC_SIZE_LEAVES) + " " + Text(h, IDC_SIZE_BYTES);
        tov::ClickButton(h, IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_ITEM_PROPERTIES);
    char bytes[64] = "";
    CLocaleNumberFormat().FormatInt64(2013, bytes, sizeof bytes);
    EXPECT_EQ(std::string("3 3 ") + bytes, sizes);

}
