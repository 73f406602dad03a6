// Tasks and their journal list files: names, branch look-ups, saving and
// reading back with the computers bound to the project's, and the files
// that are refused.
#include "tests/engine/tasks/TaskFixtures.h"

#include "engine/tasks/LstArcHelper.h"
#include "engine/tasks/TasksRes.h"

#include "engine/rules/RuleList.h"
#include "engine/rules/TypeRuleSet.h"

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tasktest;

namespace {

const DWORD kDisk = TREETYPE_DISK;
const DWORD kReg = TREETYPE_REGISTRY;

// Against NewPc() this computer has b.txt, Last, Dx and the value v in addition, while a.txt has
// size 5 on both; a journal from C: to C: therefore leaves a.txt out. The user can be changed to
// get another snapshot with the same identity byte.
ComputerBuilder OldPc(const char *user = "alice")
{
    ComputerBuilder b("Old", user, 1);
    b.Root(Disk(), "Disk")
        .Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>")
        .Nested(0x7FFF, "C:\\Last", "Last")
        .Items({"C:\\Docs\\a.txt=5", "C:\\Docs\\b.txt=6", "C:\\Last\\l.txt=1", "C:\\Dx\\x.txt=2"});
    b.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings").Items({"HKEY_CURRENT_USER\\Soft|v=4"});
    return b;
}

// The registry branch is empty here, so the key Soft goes over whole.
ComputerBuilder NewPc()
{
    ComputerBuilder b("New", "bob", 2);
    b.Root(Disk(), "Disk").Top(1, "C:\\", "Drive C Root Directory", "<Root Directory>").Items({"C:\\Docs\\a.txt=5"});
    b.Root(Reg(), "Registry").Top(1, "HKEY_CURRENT_USER", "User Settings");
    return b;
}

// A fill-like task from Old to New: disk and registry journals, one of them
// into a folder made for the task only.
struct FilledMigration : Migration {
    FilledMigration() : Migration(OldPc().Build(), NewPc().Build())
    {
        Task().SetName("Move from %1 to %2");
        Task().GetRuleSetRef().SetBase("C:\\Rules\\Base.qdr");
        // No item of the two computers matches *.tmp, so the journals stay as they are; the rule
        // makes the "<All>" branch rule set that a test looks for after reading the file back.
        BranchRules(kDisk, "<All>").AddIgnoreLeafRule("*.tmp", "temporary files");
        // The order matters to the tests, which ask for journals by index: 0 is 1->1, 1 is
        // 0x7FFF->1 and 2 is 1->0x8000.
        Journal(kDisk, 1, 1);
        Journal(kDisk, 0x7FFF, 1);
        CTreeRoot *newDisk = New()->FindTreeRoot(kDisk);
        CTreeBranch *made = Disk().NewBranch(newDisk, 0x8000, "C:\\Drive_D", FALSE, "Drive D Root Directory");
        // Added to the task and not to the new computer, so only a look-up through the task finds
        // id 0x8000.
        Task().GetTargetBranches().Add(made);
        Root(kDisk)->AddJournal(Task().FindSourceBranch(kDisk, 1), made);
        Journal(kReg, 1, 1);
    }
};

// The migration's journal list file, saved in the folder.
std::string SavedFill(const tov::TempDir &dir)
{
    // The migration ends with this function, so a test that reads the file has none of the tasks
    // or computers that wrote it.
    const std::string path = dir / "Fill.qdj";
    FilledMigration m;
    EXPECT_TRUE(m.Task().SaveJournal(path.c_str()));
    return path;
}

// Gives "Root[source->target nodes; ...]" for each item root, with ids in decimal, so 0x8000 shows
// as 32768. Journals not yet built are built on the way.
std::string Describe(CTask &task)
{
    std::string s;
    for (size_t r = 0; r < task.GetItemRootCount(); ++r) {
        CTaskItemRoot *root = task.GetItemRoot(r);
        s += std::string(root->GetName()) + "[";
        for (size_t j = 0; j < root->GetJournalCount(); ++j) {
            CChangeList *journal = root->GetJournal(j);
            s += (j ? "; " : "") + std::to_string(journal->GetSourceBranch()->GetId()) + "->" +
                 std::to_string(journal->GetTargetBranch()->GetId()) + " " + Built(journal);
        }
        s += "]";
    }
    return s;
}

} // namespace

TEST(TaskTest, NamesAreFormattedWithTheComputersNames)
{
    FilledMigration m;
    EXPECT_EQ("Move from Old to New", std::string(m.Task().GetName()));
    // The task keeps the template and fills in the names at each call, so renaming a computer
    // shows at once.
    m.New()->SetName("Newer");
    EXPECT_EQ("Move from Old to Newer", std::string(m.Task().GetName()));
    // A template from a file may hold anything: only %1 and %2 are put in.
    struct {
        // In the first case "%%" becomes "%", while "%10" stays whole and is not read as "%1" and
        // a 0. "!x!" after "%1" is plain text here, though the Windows FormatMessage would take it
        // as a format.
        const char *in, *out;
    } cases[] = {
        {"%3 %1!x! %% %10 %s%", "%3 Old!x! % %10 %s%"},
        {"%2%1%2", "NewerOldNewer"},
        {"", ""},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.out, std::string(FormatTaskName(c.in, "Old", "Newer"))) << c.in;
}

TEST(TaskTest, BranchIdsAboveTheComputersAreTheTasksOwn)
{
    FilledMigration m;
    CTreeBranch *last = m.Task().FindSourceBranch(kDisk, 0x7FFF);
    ASSERT_NE(nullptr, last);
    EXPECT_STREQ("C:\\Last", last->GetBasePath());
    // The same id is tried on both sides: the task has a branch 0x8000 of its own for the target
    // only, so the source look-up finds nothing.
    EXPECT_EQ(nullptr, m.Task().FindSourceBranch(kDisk, 0x8000));
    CTreeBranch *made = m.Task().FindTargetBranch(kDisk, 0x8000);
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ("C:\\Drive_D", made->GetBasePath());
    EXPECT_EQ(nullptr, m.Task().FindTargetBranch(kReg, 0x8000)); // of another tree type
    EXPECT_EQ(last, m.Task().FindBranchByNode(0, kDisk, last->GetNode()));
    // The journal from 1 to 0x8000 is found with the target's id as the first argument and the
    // source's as the second.
    EXPECT_EQ(m.Root(kDisk)->GetJournal(2), m.Root(kDisk)->FindJournalByBranchId(0x8000, 1));
    // The branch is titled "Last": the look-up by name ignores case.
    EXPECT_EQ(m.Root(kDisk)->GetJournal(1), m.Root(kDisk)->FindJournalBySourceName("LAST"));
    EXPECT_EQ(m.Task().FindItemRoot(kReg), m.Task().GetItemRoot(1));
}

TEST(TaskTest, AJournalListFileReadsBackWithTheProjectsComputers)
{
    tov::TempDir dir;
    const std::string path = dir / "Fill.qdj";
    std::string saved;
    {
        // The block ends the writing migration before the file is read, so what follows can use
        // only the file and the project's own computers.
        FilledMigration m;
        StoppingProgress progress;
        ASSERT_TRUE(m.Task().SaveJournal(path.c_str()));
        EXPECT_EQ(std::vector<std::string>{"Creating Moving Journals"}, progress.titles);
        saved = Describe(m.Task());
        // Every journal built: saving again shows no progress at all.
        progress.titles.clear();
        ASSERT_TRUE(m.Task().SaveJournal(path.c_str()));
        EXPECT_TRUE(progress.titles.empty());
    }
    // The nested branch's folder is its own journal's; a folder the new
    // computer lacks goes whole, and so does a branch into a folder made
    // for the task.
    EXPECT_EQ("Disk[1->1 Docs>b.txt:3 | >Dx/:3{x.txt:3}; 32767->1 >l.txt:3; "
              "1->32768 >/:3{Docs/:3{a.txt:3 b.txt:3} Dx/:3{x.txt:3}}]"
              "Registry[1->1 >Soft/:3{v:3}]",
              saved);

    // Carol's computer has the same name and identity byte as Alice's, yet must not pass for the
    // same snapshot.
    for (bool sameUser : {true, false}) {
        TestProject project;
        project.AddMachine(OldPc(sameUser ? "alice" : "carol").Build().release());
        tov::MessageBoxCapture boxes;
        CLstArcHelper reader;
        ASSERT_TRUE(reader.LoadFromFile(path.c_str())) << boxes.LastText();
        EXPECT_EQ(0u, boxes.Count());
        // The detached task belongs to the test. Declared after the project, it is deleted before
        // the computers it points at.
        std::unique_ptr<CTask> task(reader.DetachTask());
        ASSERT_NE(nullptr, task.get());
        EXPECT_EQ(static_cast<DWORD>(TASK_TAG_FILL), task->GetTag());
        // The project's Old is used when it has the same snapshot; the new
        // computer is added, and so is an Old of another user.
        ASSERT_EQ(sameUser ? 2u : 3u, project.machines.size());
        // Computers stay in the order they were added. With Alice they are the project's Old and
        // the file's New; with Carol they are hers, the file's Old at index 1 and the file's New
        // at the end.
        EXPECT_EQ(sameUser ? project.machines[0].get() : project.machines[1].get(), task->GetOldMachine());
        EXPECT_EQ(project.machines.back().get(), task->GetNewMachine());
        EXPECT_EQ("Move from Old to New", std::string(task->GetName()));
        EXPECT_EQ(saved, Describe(*task));
        EXPECT_EQ(1u, task->GetTargetBranches().GetCount());
        EXPECT_STREQ("C:\\Rules\\Base.qdr", task->GetRuleSetRef().GetBase());
        ASSERT_NE(nullptr, task->GetRuleSet()); // the rule set travels in the file
        EXPECT_NE(nullptr, task->GetRuleSet()->FindTypeRuleSet(kDisk)->FindBranchRuleSet("<All>"));
        for (size_t r = 0; r < task->GetItemRootCount(); ++r)
            EXPECT_EQ(0, task->GetItemRoot(r)->CountUnbuiltJournals());
        EXPECT_EQ(1, TestProject::tasksAlive);
    }
    EXPECT_EQ(0, TestProject::tasksAlive);
}

TEST(TaskTest, VersionsEightAndNineAreRead)
{
    tov::TempDir dir;
    const std::string path = SavedFill(dir);
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    // Four characters of signature, then the version as a 32-bit number with its low byte first;
    // the loop below changes just that byte, at index 4.
    EXPECT_EQ(std::string("FtsL\x09\x00\x00\x00", 8), bytes.substr(0, 8));
    for (char version : {'\x08', '\x07', '\x0A'}) {
        bytes[4] = version;
        ASSERT_TRUE(tov::WriteFileBytes(path, bytes));
        TestProject project;
        tov::MessageBoxCapture boxes;
        CLstArcHelper reader;
        const bool ok = reader.LoadFromFile(path.c_str()) != 0;
        // Version 8 loads without a message; 7 and 10, one step outside the accepted range on
        // either side, fail with one message each.
        EXPECT_EQ(version == 8, ok) << int(version);
        EXPECT_EQ(ok ? 0u : 1u, boxes.Count()) << int(version);
    }
    EXPECT_EQ(0, TestProject::tasksAlive);
}

TEST(TaskTest, FilesThatAreRefused)
{
    tov::TempDir dir;
    const std::string path = SavedFill(dir);
    {
        // The project already has a fill task: its refusal is the one message.
        TestProject project;
        // Makes CreateTaskForTag() return null with a text of its own, and that text must reach
        // the user in place of a general one.
        project.refusedTags.push_back(TASK_TAG_FILL);
        tov::MessageBoxCapture boxes;
        CLstArcHelper reader;
        EXPECT_FALSE(reader.LoadFromFile(path.c_str()));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("There is already such a task in the project.", boxes.Text(0));
        EXPECT_EQ(nullptr, reader.GetTask());
    }
    {
        // Without a project no task can be made.
        tov::MessageBoxCapture boxes;
        // The project of the block above is gone and its destructor has put back the host before
        // it, so no project is there to make a task.
        CLstArcHelper reader;
        EXPECT_FALSE(reader.LoadFromFile(path.c_str()));
        EXPECT_EQ(1u, boxes.Count());
    }
    // Cut short: one message, and the task the reader made goes with it.
    std::string bytes;
    ASSERT_TRUE(tov::ReadFileBytes(path, &bytes));
    ASSERT_TRUE(tov::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
    {
        TestProject project;
        // Cancel is the answer to every box, including an OK/Cancel question.
        tov::MessageBoxCapture boxes(IDCANCEL);
        {
            // The reader has a block of its own because its destructor must delete the task before
            // tasksAlive is checked.
            CLstArcHelper reader;
            EXPECT_FALSE(reader.LoadFromFile(path.c_str()));
            EXPECT_EQ(1, project.tasksMade);
        }
        EXPECT_EQ(0, TestProject::tasksAlive);
        size_t messages = 0;
        // OK/Cancel boxes are questions and are not counted; exactly one box of another type may
        // appear.
        for (const auto &box : boxes.Boxes())
            messages += (box.type & MB_TYPEMASK) == MB_OKCANCEL ? 0 : 1;
        EXPECT_EQ(1u, messages);
    }
}

TEST(TaskTest, KindsTheSystemNeverWritesAreADamagedFile)
{
    // A plain file: the item kind follows the task's name and image; the
    // disk root's tree-type id follows its name and image.
    tov::TempDir dir;
    const std::string path = dir / "Fill.qdj";
    {
        FilledMigration m;
        ASSERT_TRUE(m.Task().CreateJournals());
        CLstArcHelper writer(&m.Task());
        // Without compression the strings and numbers lie in the file as they are, so the test can
        // find and change single bytes.
        writer.m_bCompress = FALSE;
        ASSERT_TRUE(writer.StoreToFile(path.c_str()));
    }
    std::string good;
    ASSERT_TRUE(tov::ReadFileBytes(path, &good));
    // 9 bytes of header, 1 length byte, the 18 characters of the name template and 1 byte of image
    // put the kind at offset 29. The name is stored as the template, not with the computers' names
    // filled in.
    const size_t kind = 9 + 1 + std::string("Move from %1 to %2").size() + 1;
    ASSERT_EQ('\x01', good[kind]);
    // The last: the computers' records hold tree roots named so too.
    const size_t rootType = good.rfind(std::string("\x04" "Disk\x03\x64", 7));
    ASSERT_NE(std::string::npos, rootType);
    for (size_t at : {kind, rootType + 6}) {
        // A fresh copy each time, so each file has just one damaged byte.
        std::string bad = good;
        bad[at] = '\x02';
        ASSERT_TRUE(tov::WriteFileBytes(path, bad));
        TestProject project;
        tov::MessageBoxCapture boxes;
        CLstArcHelper reader;
        EXPECT_FALSE(reader.LoadFromFile(path.c_str()));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ("Unexpected file format.", boxes.Text(0));
    }
    EXPECT_EQ(0, TestProject::tasksAlive);
}

TEST(TaskTest, ASecondSignatureCheckDropsTheTaskOfTheFirst)
{
    // The whole-file fallback reads the header a second time.
    TestProject project;
    CLstArcHelper reader;
    CString error;
    ASSERT_TRUE(reader.CheckSignature(TASK_TAG_UNLOAD, error));
    // Must not be used after the next check, which deletes this task. Its address is not compared
    // with the new one's either, as the memory may be used again; the counts show the change
    // instead.
    CTask *first = reader.GetTask();
    ASSERT_TRUE(reader.CheckSignature(TASK_TAG_UNDO, error));
    EXPECT_EQ(2, project.tasksMade);
    EXPECT_EQ(1, TestProject::tasksAlive);
    EXPECT_NE(nullptr, reader.GetTask());
    EXPECT_EQ(static_cast<DWORD>(TASK_TAG_UNDO), reader.GetTask()->GetTag());
    (void)first;
    // The project makes no task for this tag, but the task of the check before is dropped all the
    // same.
    EXPECT_FALSE(reader.CheckSignature(0x12345678, error));
    EXPECT_EQ(0, TestProject::tasksAlive);
    // A reader of a given task takes only files of its tag.
    CTask task(TASK_TAG_FILL);
    CLstArcHelper own(&task);
    EXPECT_TRUE(own.CheckSignature(TASK_TAG_FILL, error));
    EXPECT_FALSE(own.CheckSignature(TASK_TAG_UNLOAD, error));
    // A refused tag leaves the given task in place. It lives on the stack, so the reader must
    // never delete it.
    EXPECT_EQ(&task, own.GetTask());
}

TEST(TaskTest, AStoppedBuildWritesNothing)
{
    tov::TempDir dir;
    const std::string path = dir / "Fill.qdj";
    FilledMigration m;
    // Stops the build of the journals, so the save fails before a file exists and some journals
    // stay unbuilt.
    StoppingProgress stop(1);
    EXPECT_FALSE(m.Task().SaveJournal(path.c_str()));
    EXPECT_FALSE(tov::FileExists(path));
    EXPECT_GT(m.Task().CountUnbuiltJournals(), 0);
}

namespace {

class RemovingProject : public TestProject {
public:
    // Only records the call. The task in the test belongs to its migration, and the base class
    // would delete it a second time.
    void RemoveTask(CTask *pTask) override { removed.push_back(pTask); }
    std::vector<CTask *> removed;
};

} // namespace

TEST(TaskTest, DeletingATaskWithOpenJournalsAsksFirst)
{
    FilledMigration m;
    RemovingProject project;
    CChangeList *journal = m.Root(kDisk)->GetJournal(0);
    // Only a pointer that is not null is needed; it names no real document and must not be
    // followed.
    journal->m_pOpenDocument = reinterpret_cast<CDocument *>(&m); // a window is open (no host to close it)
    {
        tov::MessageBoxCapture boxes(IDNO);
        m.Task().OnDeleteTask();
        ASSERT_EQ(1u, boxes.Count());
        // Position 0 means the text begins with this sentence; what comes after it is left open.
        EXPECT_EQ(0u, boxes.Text(0).find("One or more journals are currently open."));
        EXPECT_TRUE(project.removed.empty());
    }
    tov::MessageBoxCapture boxes(IDYES);
    m.Task().OnDeleteTask();
    EXPECT_EQ(std::vector<CTask *>{&m.Task()}, project.removed);
    // Cleared before the migration ends, so that the journal does not go with a made-up document
    // still set.
    journal->m_pOpenDocument = nullptr;
}

TEST(TaskTest, ItemsTheProjectPaneShows)
{
    FilledMigration m;
    EXPECT_EQ(1, m.Task().GetImage());
    EXPECT_EQ(2, m.Task().GetChildCount());
    CTaskItemRoot *disk = m.Root(kDisk);
    EXPECT_STREQ("Disk", disk->GetName());
    // The disk root shows two children although it has three journals: one full journal, and a
    // group that holds the three.
    ASSERT_EQ(2, disk->GetChildCount()); // its journals are categories
    EXPECT_STREQ("Full Moving Journal", disk->GetChild(0)->GetName());
    EXPECT_STREQ("Categories", disk->GetChild(1)->GetName());
    ASSERT_EQ(3, disk->GetChild(1)->GetChildCount());
    EXPECT_STREQ("Drive C Root Directory", disk->GetChild(1)->GetChild(0)->GetName());
    // An index one past the last child gives null.
    EXPECT_EQ(nullptr, disk->GetChild(1)->GetChild(3));

    HMENU menu = CreatePopupMenu();
    m.Task().AppendContextMenu(menu);
    char text[64];
    ASSERT_EQ(3, GetMenuItemCount(menu));
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Save Moving Journal...", text);
    EXPECT_EQ(static_cast<UINT>(ID_TASK_SAVE_JOURNAL), GetMenuItemID(menu, 0));
    GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Delete Task", text);
    DestroyMenu(menu);
    menu = CreatePopupMenu();
    disk->GetJournal(0)->AppendContextMenu(menu);
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Open", text);
    DestroyMenu(menu);
}
